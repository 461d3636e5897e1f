/*
 * Takes and releases a folder's flock through one open descriptor. Acquire opens the lock file and
 * tries the lock without waiting; the descriptor then moves with the value, and -1 marks a value
 * that owns nothing.
 */
#include "engine/platform/FolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

std::optional<FolderLock> FolderLock::Acquire(const std::filesystem::path& folder, const std::string& lockName,
                                              std::string* error)
{
    // A failure here is not reported by itself, since the open below then fails and gives the
    // reason.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::filesystem::path path = folder / lockName;
    // O_CLOEXEC keeps a program started by this process from inheriting the descriptor and holding
    // the lock on.
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        if (error)
            *error = "can not open " + path.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close may change errno.
        const int reason = errno;
        ::close(descriptor);
        if (error)
            *error = reason == EWOULDBLOCK ? "another process holds " + path.string()
                                           : "can not lock " + path.string() + ": " + std::strerror(reason);
        return std::nullopt;
    }
    return FolderLock(descriptor);
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept
{
    if (this != &other) {
        // The lock held so far is released before the other one is taken over.
        if (_descriptor >= 0)
            ::close(_descriptor);
        _descriptor = other._descriptor;
        other._descriptor = -1;
    }
    return *this;
}

FolderLock::~FolderLock()
{
    if (_descriptor >= 0)
        ::close(_descriptor);
}
