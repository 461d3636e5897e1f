#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// The player record as it is stored: one JSON object with seven keys, and two more once they are needed
// ("lastgame": the game in progress that was settled last, so a game found ended at start-up is never
// credited twice; "notuploaded": changes made while the cloud copy could not be written). Reading never
// throws: every key that can be read is kept, every other takes its value from the fallback record (the
// previous good copy, or a new file's values), and each problem is named.
struct PlayerRecord {
    static constexpr const char* BestScoreKey = "bestscore";
    static constexpr const char* TotalScoreKey = "totalscore";
    static constexpr const char* SkinsKey = "skins";
    static constexpr const char* SelectedSkinKey = "selectedskin";
    static constexpr const char* LevelKey = "level";
    static constexpr const char* CollectedBlocksKey = "collectedblocks";
    static constexpr const char* VersionKey = "version";
    static constexpr const char* LastGameKey = "lastgame";
    static constexpr const char* NotUploadedKey = "notuploaded";
    static constexpr const char* StartingSkin = "voxel";
    static constexpr const char* CurrentVersion = "1.0";

    std::int32_t bestScore = 0;
    std::int32_t totalScore = 0;
    std::vector<std::string> skins{StartingSkin};
    std::string selectedSkin = StartingSkin;
    std::int32_t level = 0;
    std::int32_t collectedBlocks = 0;
    std::string version = CurrentVersion;
    std::string lastGame;
    bool notUploaded = false;

    nlohmann::json ToJson() const;
    // The bytes written to the file.
    std::string ToBytes() const;

    struct ReadResult;
    // levelsCount is the size of the level table (a stored level past it is the last level); 0 or less
    // checks only that the level is not negative. levelNeeds, when given, are the blocks each level asks
    // for: a collected count at or past its level's need is settled into levels. Damaged fields take
    // their value from fallback.
    static ReadResult Read(std::string_view bytes, int levelsCount, const std::vector<int>& levelNeeds,
                           const PlayerRecord& fallback);
    static ReadResult Read(std::string_view bytes, int levelsCount, const std::vector<int>& levelNeeds = {});
    // Blocks collected at or past the level's need raise the level (the rest carried over) until they fall
    // short of it; at the last level nothing is collected. True when anything changed.
    static bool SettleCollected(PlayerRecord& record, const std::vector<int>& levelNeeds);

    bool operator==(const PlayerRecord&) const = default;
    // How test failures print it.
    friend void PrintTo(const PlayerRecord& record, std::ostream* out) { *out << record.ToBytes(); }
};

struct PlayerRecord::ReadResult {
    PlayerRecord record;
    // Empty when the bytes are a complete, sound record.
    std::vector<std::string> problems;
    // What was brought in line without anything being lost (a level past the table, blocks past their
    // level's need): the file is written again, but there is nothing to keep aside.
    std::vector<std::string> repairs;
    // Nothing could be read (empty, cut short, not a JSON object): the record is the fallback's.
    bool unparsable = false;
    bool Sound() const { return problems.empty(); }
    // One line naming every problem.
    std::string Describe() const;
};
