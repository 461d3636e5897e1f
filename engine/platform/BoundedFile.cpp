/*
 * Reads a whole regular file into memory, up to a byte limit. Read opens the path first and
 * examines the open descriptor, so the type and size it checks belong to the very file it reads.
 * The outcome is the bytes, the missing flag or a problem text.
 */
#include "engine/platform/BoundedFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const char* KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a pipe (FIFO)";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

// Owns an open descriptor and closes it on every return path of Read. A negative number means the
// open failed and there is nothing to close.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : _descriptor(descriptor) {}
    ~Descriptor()
    {
        if (_descriptor >= 0)
            ::close(_descriptor);
    }
    // A copy would close the same descriptor twice.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return _descriptor; }

private:
    int _descriptor;
};
}

BoundedFile::Result BoundedFile::Read(const std::filesystem::path& path, std::size_t limit)
{
    Result result;
    // Non-blocking, so opening a FIFO returns at once instead of waiting for a writer.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0) {
        // Only a path that does not exist counts as missing; a refused permission, for example, is
        // a problem.
        if (errno == ENOENT) {
            result.missing = true;
            return result;
        }
        result.problem = path.string() + " can not be opened: " + std::strerror(errno);
        return result;
    }
    struct stat status = {};
    if (::fstat(file.Get(), &status) != 0) {
        result.problem = path.string() + " can not be examined: " + std::strerror(errno);
        return result;
    }
    if (!S_ISREG(status.st_mode)) {
        result.problem = path.string() + " is " + KindOf(status.st_mode) + ", not a file that can be read";
        return result;
    }
    const auto tooLarge = [&] {
        // A limit of 2097152 reads as "2 MB", one of 1500000 as "1500000 bytes".
        const bool megabytes = limit >= (1u << 20) && limit % (1u << 20) == 0;
        result.problem = path.string() + " is larger than " +
                         (megabytes ? std::to_string(limit >> 20) + " MB" : std::to_string(limit) + " bytes");
        return result;
    };
    // Refuses before allocating; the sign is tested before the cast to unsigned.
    if (status.st_size < 0 || static_cast<std::uintmax_t>(status.st_size) > limit)
        return tooLarge();
    std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
    std::size_t filled = 0;
    // The file may change while it is read: read to its end, but never past the limit.
    for (;;) {
        // A full buffer does not prove the end of the file, and a read into no space would return
        // 0 like the end does. With a limit of 10000 and a file of 5000 bytes, the buffer grows to
        // 10000, the next read gets 0 and the loop ends. The cap of limit + 1 leaves one byte that
        // shows a file is too long.
        if (filled == bytes.size()) {
            if (bytes.size() > limit)
                return tooLarge();
            bytes.resize(std::min(limit + 1, std::max<std::size_t>(bytes.size() * 2, 4096)));
        }
        const ssize_t got = ::read(file.Get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            result.problem = path.string() + " can not be read: " + std::strerror(errno);
            return result;
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    if (filled > limit)
        return tooLarge();
    // Cuts off the unused space from growing, or from a file that shrank meanwhile.
    bytes.resize(filled);
    result.bytes = std::move(bytes);
    return result;
}
