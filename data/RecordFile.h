#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/PlayerRecord.h"
#include "engine/core/SaveData.h"

// The player record on disk: the file, and beside it the previous good record ("<name>.bak"). Every
// change is written whole, in one replace of the file: first the record as it stood goes to the backup,
// then the new record replaces the file, each write atomic and durable. A kill at any instant leaves the
// old record or the new one in the file and a good one in the backup; a file deleted or replaced while
// the game runs is written back whole from memory at the next change.
class RecordFile {
public:
    static constexpr const char* BackupExtension = ".bak";

    RecordFile(SaveData storage, std::string name) : _storage(std::move(storage)), _name(std::move(name)) {}

    std::string BackupName() const { return _name + BackupExtension; }

    // previous: the record the file holds now as the game knows it (from memory, not read back).
    bool Write(const PlayerRecord& previous, const PlayerRecord& next) const;
    // A new player's record: there is nothing to back up yet.
    bool Create(const PlayerRecord& record) const;

    struct Loaded {
        PlayerRecord record;
        bool existed = false;     // a file or its backup was found
        bool fromBackup = false;  // the file was missing or unreadable as a whole, and the backup stood in
        std::vector<std::string> problems;
        std::vector<std::string> repairs;
        // Where a damaged file was kept aside.
        std::optional<std::string> aside;
        bool Rewrite() const { return !problems.empty() || !repairs.empty() || fromBackup; }
    };
    // Reads the record: a file that can not be parsed at all gives way to the backup, and damaged fields
    // take their backup's values; a damaged file is kept aside before anything is written over it.
    Loaded Load(int levelsCount, const std::vector<int>& levelNeeds) const;

    // Called at each step of a write ("backup", "record", "done"): a test stops the process there.
    using StepWatcher = std::function<void(const char* step)>;
    static void SetStepWatcher(StepWatcher watcher) { Watcher() = std::move(watcher); }

private:
    static StepWatcher& Watcher();
    static void Step(const char* step);

    SaveData _storage;
    std::string _name;
};
