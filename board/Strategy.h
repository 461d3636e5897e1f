#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "board/LevelBonuses.h"
#include "board/Platform.h"
#include "board/TurnSequence.h"
#include "pieces/BlockType.h"

// A generation strategy: decides which blocks appear in each turn and where. The board holds one at a
// time and swaps them on its difficulty schedule.
class Platform::Strategy {
public:
    explicit Strategy(Platform& platform) : _platform(platform) {}
    virtual ~Strategy() = default;
    Strategy(const Strategy&) = delete;
    Strategy& operator=(const Strategy&) = delete;

    // "Strategy0" ... "Strategy7".
    virtual std::string Name() const = 0;
    // Whether the blocks it announces are worth a preview: the HUD shows its next-block group for them.
    virtual bool AnnouncesBlocks() const { return false; }

    // Where the turn sequence stands between two turns: before the opening figure (Strategy0 only),
    // before an announcement, after one, or after a drop or a skipped turn (skips left come first).
    enum class TurnPhase { Opening, Announcing, Announced, Dropped };
    struct TurnState {
        TurnPhase phase = TurnPhase::Opening;
        int skipTurns = 0;
        // The announced block's template index, or -1.
        int nextBlock = -1;
        bool operator==(const TurnState&) const = default;
    };
    TurnState State() const;
    // Takes up the rhythm of a saved strategy; only before its first turn. False when the state is
    // out of range (nothing changes then).
    bool Restore(const TurnState& state);

    // One turn: empties Blocks and advances the turn sequence; the handle of the turn's work, or empty.
    WaitHandle Generate();
    const std::vector<DestroyableBlock*>& Blocks() const { return _blocks; }
    const Template* NextBlockTemplate() const { return _nextBlockTemplate; }
    int SkipTurns() const { return _skipTurns; }
    // Writing it drops the announced block: it is chosen afresh after the skip.
    void SetSkipTurns(int turns);

    WaitHandle CreateBlocks(BlockType type, bool atOnce, std::vector<glm::ivec2> positions);
    WaitHandle CreateBlocks(BlockType type, bool atOnce, bool useDamagedStone, std::vector<glm::ivec2> positions);
    WaitHandle CreateBlock(BlockType type, int x, int z);
    WaitHandle CreateBlock(BlockType type, bool useDamagedStone, int x, int z);
    WaitHandle CreateBlock(int templateIndex, int x, int z);
    WaitHandle CreateBlock(int templateIndex, bool useDamagedStone, int x, int z);
    WaitHandle CreateBlock(const Template& blockTemplate, Cell& cell, float animationDuration, Ease animationEase);
    WaitHandle CreateBlock(const Template& blockTemplate, bool useDamagedStone, Cell& cell, float animationDuration,
                           Ease animationEase);

    // The experience level's perks, read at the moment of the call: a level-up counts from the next
    // draw. The scene gives the source (the experience panel); without one every bonus reads 0.
    static LevelBonuses CurrentLevelBonuses();
    static void SetLevelBonusesSource(std::function<LevelBonuses()> source);

protected:
    virtual TurnSequence GenerationEnumerator() = 0;

    // The skip turns of the rhythm: each turn with skips left uses one and places nothing.
    bool Skipping() const { return _skipTurns > 0; }
    // Uses one skip turn if any is left: a turn sequence yields an empty turn for each true.
    bool TakeSkipTurn()
    {
        if (!Skipping())
            return false;
        --_skipTurns;
        return true;
    }
    void SetNextBlockTemplate(const Template* blockTemplate) { _nextBlockTemplate = blockTemplate; }
    TurnPhase Phase() const { return _phase; }
    void SetPhase(TurnPhase phase) { _phase = phase; }

    Platform& Board() const { return _platform; }
    const Template& BlockTemplate(int index) const { return _platform.GetBlockTemplate(index); }
    float AnimationDuration() const { return _platform.GetBlockSettings().animationDuration; }
    Ease AnimationEase() const { return _platform.GetBlockSettings().animationEase; }
    // Starts a routine on the board.
    WaitHandle StartOnBoard(Routine routine) const;

private:
    Routine CreateBlocksRoutine(BlockType type, bool atOnce, bool useDamagedStone, std::vector<glm::ivec2> positions);

    Platform& _platform;
    std::optional<TurnSequence> _enumerator;
    std::vector<DestroyableBlock*> _blocks;
    const Template* _nextBlockTemplate = nullptr;
    int _skipTurns = 0;
    TurnPhase _phase = TurnPhase::Opening;
};
