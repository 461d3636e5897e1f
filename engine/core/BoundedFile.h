#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

// Reads a whole file that is a regular file below a size limit. Anything else (a folder, a FIFO, a
// device such as /dev/zero behind a link, a file too large) is refused at once with what it is, so a
// reader never blocks on a pipe nor grows without end.
class BoundedFile {
public:
    // Shipped content files (texts, skins, levels) and the player's and the cloud folder's files.
    static constexpr std::size_t ContentLimit = 16u << 20;
    // A font is most of a megabyte; none is anywhere near this.
    static constexpr std::size_t FontLimit = 32u << 20;

    struct Result {
        std::optional<std::string> bytes;
        bool missing = false;  // no file by that name (not a problem for most readers)
        std::string problem;   // why it was not read, naming the path; empty when read or missing
    };

    static Result Read(const std::filesystem::path& path, std::size_t limit);
};
