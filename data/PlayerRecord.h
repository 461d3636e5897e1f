#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// The player record as it is stored: one JSON object with seven keys. Reading never throws: every key
// that can be read is kept, every other takes its new-file value, and each problem is named.
struct PlayerRecord {
    static constexpr const char* BestScoreKey = "bestscore";
    static constexpr const char* TotalScoreKey = "totalscore";
    static constexpr const char* SkinsKey = "skins";
    static constexpr const char* SelectedSkinKey = "selectedskin";
    static constexpr const char* LevelKey = "level";
    static constexpr const char* CollectedBlocksKey = "collectedblocks";
    static constexpr const char* VersionKey = "version";
    static constexpr const char* StartingSkin = "voxel";
    static constexpr const char* CurrentVersion = "1.0";

    std::int32_t bestScore = 0;
    std::int32_t totalScore = 0;
    std::vector<std::string> skins{StartingSkin};
    std::string selectedSkin = StartingSkin;
    std::int32_t level = 0;
    std::int32_t collectedBlocks = 0;
    std::string version = CurrentVersion;

    nlohmann::json ToJson() const;

    struct ReadResult;
    // levelsCount is the size of the level table; 0 or less checks only that the level is not negative.
    static ReadResult Read(std::string_view bytes, int levelsCount);

    bool operator==(const PlayerRecord&) const = default;
};

struct PlayerRecord::ReadResult {
    PlayerRecord record;
    // Empty when the bytes are a complete, sound record.
    std::vector<std::string> problems;
    bool Sound() const { return problems.empty(); }
    // One line naming every problem.
    std::string Describe() const;
};
