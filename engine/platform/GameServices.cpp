/*
 * Gives providers a default score page by loading the whole board and cutting it locally.
 * LoadScorePage wraps the page callback in a scores callback, and CutPage does the index
 * arithmetic on an ordered board.
 */
#include "engine/platform/GameServices.h"

#include <algorithm>
#include <utility>

void GameServices::LoadScorePage(const std::string& leaderboard, int top, int around, ScorePageCallback callback)
{
    // The user id is read when the scores arrive, not when they are asked for.
    LoadScores(leaderboard, [this, top, around, callback = std::move(callback)](const std::vector<Score>& scores) {
        callback(CutPage(scores, UserId(), top, around));
    });
}

GameServices::ScorePage GameServices::CutPage(const std::vector<Score>& board, const std::string& userId, int top,
                                              int around)
{
    ScorePage page;
    page.total = static_cast<std::int64_t>(board.size());
    // A negative top counts as 0, and a top beyond the board is cut to its size.
    const std::size_t topCount = std::min(board.size(), static_cast<std::size_t>(std::max(top, 0)));
    page.top.assign(board.begin(), board.begin() + static_cast<std::ptrdiff_t>(topCount));
    const auto mine =
        std::find_if(board.begin(), board.end(), [&](const Score& score) { return score.userId == userId; });
    if (userId.empty() || mine == board.end() || mine - board.begin() < static_cast<std::ptrdiff_t>(topCount))
        return page;
    const std::ptrdiff_t at = mine - board.begin();
    const std::ptrdiff_t side = std::max(around, 0);
    // With 10 scores, top 3 and around 2, a player at index 6 gets rows 4 to 8; one at index 3
    // gets 3 to 5, since the window never reaches into the top.
    const std::ptrdiff_t from = std::max(static_cast<std::ptrdiff_t>(topCount), at - side);
    const std::ptrdiff_t to = std::min(static_cast<std::ptrdiff_t>(board.size()), at + side + 1);
    if (from < to)
        page.around.assign(board.begin() + from, board.begin() + to);
    return page;
}
