/*
 * Stores the player record and loads it back. Writing puts the backup down before the file, while
 * loading reads the backup first, because its values fill in whatever the file can't supply.
 */
#include "data/RecordFile.h"

#include "engine/core/Log.h"

// Empty until a watcher is set, and Step then does nothing. Being a local static, it is built on
// first use.
RecordFile::StepWatcher& RecordFile::Watcher()
{
    static StepWatcher watcher;
    return watcher;
}

void RecordFile::Step(const char* step)
{
    if (const StepWatcher& watcher = Watcher())
        watcher(step);
}

// A failed backup is only logged; the result tells whether the new record itself was stored.
bool RecordFile::Write(const PlayerRecord& previous, const PlayerRecord& next) const
{
    Step("backup");
    // The backup is written from memory, so a file deleted or damaged meanwhile is never copied into it.
    if (!_storage.StoreBytes(BackupName(), previous.ToBytes()))
        Log::Error("The previous saved game could not be kept as " + BackupName());
    Step("record");
    const bool written = _storage.StoreBytes(_name, next.ToBytes());
    // Reached after a failed store too, so "done" marks the end of the attempt, not its success.
    Step("done");
    return written;
}

bool RecordFile::Create(const PlayerRecord& record) const
{
    Step("record");
    const bool written = _storage.StoreBytes(_name, record.ToBytes());
    Step("done");
    return written;
}

RecordFile::Loaded RecordFile::Load(int levelsCount, const std::vector<int>& levelNeeds) const
{
    Loaded loaded;
    const std::optional<std::string> backupBytes =
        _storage.Exists(BackupName()) ? _storage.ReadBytes(BackupName()) : std::nullopt;
    // Without a readable backup this keeps a new record's values.
    PlayerRecord fallback;
    if (backupBytes)
        fallback = PlayerRecord::Read(*backupBytes, levelsCount, levelNeeds).record;

    if (!_storage.Exists(_name)) {
        if (!backupBytes)
            return loaded;
        loaded.existed = true;
        loaded.fromBackup = true;
        loaded.record = fallback;
        loaded.problems.push_back("the file is missing; its backup " + BackupName() + " is used");
        return loaded;
    }
    loaded.existed = true;
    const std::optional<std::string> bytes = _storage.ReadBytes(_name);
    // An unreadable file is parsed as empty bytes, which yields the fallback record.
    PlayerRecord::ReadResult read = PlayerRecord::Read(bytes.value_or(""), levelsCount, levelNeeds, fallback);
    if (!bytes) {
        read.problems.insert(read.problems.begin(), "the file can not be read");
        read.unparsable = true;
    }
    loaded.record = read.record;
    // Stays false when just some fields were damaged, even though those took the backup's values.
    loaded.fromBackup = read.unparsable && backupBytes.has_value();
    loaded.problems = std::move(read.problems);
    loaded.repairs = std::move(read.repairs);
    if (!loaded.problems.empty())
        loaded.aside = _storage.KeepAside(_name);
    return loaded;
}
