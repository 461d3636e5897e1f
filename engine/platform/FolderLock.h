#pragma once
#include <filesystem>
#include <optional>
#include <string>

// An advisory lock on a folder, held for as long as the value lives: one lock file in the folder, locked
// with flock, so a second process (or a second holder in this one) asking for it is refused at once. The
// lock goes with the process, also when it is killed; the file itself stays.
class FolderLock {
public:
    // The lock, or none with the reason in `error` (another holder, or a folder that can not be used).
    static std::optional<FolderLock> Acquire(const std::filesystem::path& folder, const std::string& lockName,
                                             std::string* error = nullptr);

    FolderLock(FolderLock&& other) noexcept : _descriptor(other._descriptor) { other._descriptor = -1; }
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

private:
    explicit FolderLock(int descriptor) : _descriptor(descriptor) {}
    int _descriptor = -1;
};
