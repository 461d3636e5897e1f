#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// The save-data library: named files in one folder (the per-user folder unless another is given),
// either raw bytes or a JSON object of typed values by key.
//
// Every write is atomic and durable: the bytes go to a temporary file in the same folder, which is
// flushed to the disk, renamed over the old file, and then the folder itself is flushed. A crash or a
// power cut at any instant leaves the old file or the new one, never a torn one. Failures are logged
// as errors (a file that keeps failing once, until it is written again) and reported by the return
// value; nothing here throws for a file problem. Only regular files below BoundedFile::ContentLimit are
// read.
class SaveData {
    static void (*&AfterWrite())();

public:
    // An empty folder means the per-user folder (Folders::PersistentFolder()) at the time of each call.
    explicit SaveData(std::filesystem::path folder = {});

    // Called after every durable write and delete: the page copies the player's folder to IndexedDB then.
    static void SetAfterWrite(void (*written)());

    std::filesystem::path Folder() const;
    std::filesystem::path PathOf(std::string_view name) const;

    bool Exists(std::string_view name) const;
    // The whole file, or nullopt when it is missing or can not be read.
    std::optional<std::string> ReadBytes(std::string_view name) const;
    // Replaces the file with these bytes.
    bool StoreBytes(std::string_view name, std::string_view bytes) const;
    // True when the file is gone afterwards (also when there was none).
    bool Delete(std::string_view name) const;

    // One value under its key: the file is read (through the bounded JSON reader), the key replaced and
    // the whole file written again. A missing file starts empty; a file that can not be read as keyed
    // values is first kept aside (KeepAside) and then made again with this key, and when it can not be
    // kept aside the save fails and the file is left alone.
    bool SaveInt(std::string_view name, std::string_view key, std::int32_t value) const;
    bool SaveString(std::string_view name, std::string_view key, std::string_view value) const;
    bool SaveStrings(std::string_view name, std::string_view key, const std::vector<std::string>& value) const;
    // Replaces the file with exactly these keys in one write.
    bool SaveAll(std::string_view name, const nlohmann::json& object) const;

    // A value that is missing, of another type or outside the type's range reads as nullopt.
    std::optional<std::int32_t> LoadInt(std::string_view name, std::string_view key) const;
    std::optional<std::string> LoadString(std::string_view name, std::string_view key) const;
    std::optional<std::vector<std::string>> LoadStrings(std::string_view name, std::string_view key) const;

    // Copies the file aside under a new name ("<name>.bad-1", "<name>.bad-2", …, never replacing an
    // older copy) and returns that name.
    std::optional<std::string> KeepAside(std::string_view name) const;
    // The same for bytes that never were a file here (a damaged cloud copy).
    std::optional<std::string> StoreAside(std::string_view name, std::string_view bytes) const;

    // Deletes the temporary files a run killed in the middle of writing this file left behind. Only for
    // start-up, while no other writer of the folder runs.
    int RemoveLeftovers(std::string_view name) const;

    // The atomic, durable write on any path; `error` (when given) receives what went wrong.
    static bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                    std::string* error = nullptr);

    // Flushes a folder's entries (a rename into it) to the disk.
    static bool SyncFolder(const std::filesystem::path& folder, std::string* error = nullptr);

private:
    std::optional<nlohmann::json> ReadObject(std::string_view name) const;
    std::optional<nlohmann::json> LoadValue(std::string_view name, std::string_view key) const;
    bool SaveValue(std::string_view name, std::string_view key, nlohmann::json value) const;

    std::filesystem::path _folder;
};
