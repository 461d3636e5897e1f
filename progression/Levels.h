#pragma once
#include <string>
#include <vector>

#include "progression/LevelData.h"

// The experience level table, first level first, read from a JSON file in the read-only assets folder:
//   {"levels": [{"simple": 0, "bomb": 0, "stone": 0, "perimeter1": 0, "perimeter2": 0, "perimeter3": 0,
//                "blocks": 30}, ...]}
// The last entry is the maximum level: its block count is never used. The panel and the level-up need at
// least two levels and a positive block count in every entry, so a table without them does not load.
class Levels {
public:
    static constexpr const char* DefaultFilename = "levels.json";

    // Throws std::runtime_error naming the problem when the file is missing or malformed.
    static Levels Load(const std::string& filename = DefaultFilename);
    // The table the game plays with: the file's, or when it can not be read, a plain table (no bonuses,
    // the same number of levels with growing block counts) after one error line naming the file and the
    // problem. A damaged installation still plays and keeps the player's level.
    static Levels LoadOrPlain(const std::string& filename = DefaultFilename);
    static Levels Plain();
    // `source` names the text in the error messages.
    static Levels Parse(const std::string& json, const std::string& source);
    // A table made in code (tests); the same rules as a file.
    explicit Levels(std::vector<LevelData> levels);

    const std::vector<LevelData>& LevelsDatas() const { return _levels; }
    int Count() const { return static_cast<int>(_levels.size()); }
    int LastIndex() const { return Count() - 1; }
    // The stored level brought inside the table: below 0 is the first level, beyond it the maximum.
    int Clamp(int levelIndex) const;

private:
    Levels(std::vector<LevelData> levels, const std::string& source);

    std::vector<LevelData> _levels;
};
