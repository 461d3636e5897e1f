/*
 * Keeps the player's files as whole files in one folder, most of them JSON objects of keyed
 * values. Saving one key reads the object, changes it and writes the file again through a
 * temporary file, a flush and a rename, so a reader finds either the old content or the new.
 * Loading goes the other way, from bytes through the bounded parser to one typed value, with
 * nullopt for whatever does not fit. A file that can not be parsed is copied aside before a save
 * replaces it.
 */
#include "engine/core/SaveData.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <mutex>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/BoundedFile.h"
#include "engine/core/Folders.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

namespace {
// Reads errno, so it has to be called before another system call can change it.
std::string ErrnoText(const std::string& what, const std::filesystem::path& path)
{
    return what + " " + path.string() + ": " + std::strerror(errno);
}

// write may take fewer bytes than asked: of 10 bytes with 4 written, the loop goes on with the
// remaining 6. A signal's EINTR is tried again; other errors end it with errno still set for the
// caller.
bool WriteAll(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}

bool SaveData::SyncFolder(const std::filesystem::path& folder, std::string* error)
{
    // A rename is a change to the folder, so the folder itself has to be flushed, and fsync needs
    // a descriptor for it. O_DIRECTORY makes open fail on anything else.
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        if (error)
            *error = ErrnoText("Can not open the folder", folder);
        return false;
    }
    const bool synced = ::fsync(descriptor) == 0;
    // The text is made before close, which could replace fsync's errno.
    if (!synced && error)
        *error = ErrnoText("Can not flush the folder", folder);
    ::close(descriptor);
    return synced;
}

// Returns a reference to the stored function pointer, so the same call reads the hook and, in
// SetAfterWrite, assigns it. Null means no hook.
void (*&SaveData::AfterWrite())()
{
    static void (*written)() = nullptr;
    return written;
}

void SaveData::SetAfterWrite(void (*written)()) { AfterWrite() = written; }

SaveData::SaveData(std::filesystem::path folder) : _folder(std::move(folder)) {}

// With no folder of its own, the object asks Folders at each call, so a persistent folder set
// later takes effect here too.
std::filesystem::path SaveData::Folder() const { return _folder.empty() ? Folders::PersistentFolder() : _folder; }

std::filesystem::path SaveData::PathOf(std::string_view name) const { return Folder() / std::string(name); }

// False usually means `path` still has its old content. The exception is a failed folder flush at
// the end: the new bytes are then in place, but may not outlast a power cut, and the hook is not
// called.
bool SaveData::WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error)
{
    // A bare file name has an empty parent, which could not be opened for the flush, so "." stands
    // for the working folder.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // A unique temporary name in the same folder, so the rename stays on one file system and two
    // writers never share a temporary file.
    std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    // mkstemp creates the file and writes the chosen characters over the X's, so `pattern` must be
    // a writable string and holds the real name only after this call.
    const int descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0) {
        if (error)
            *error = ErrnoText("Can not make a temporary file for", path);
        return false;
    }
    const std::filesystem::path temporary = pattern;
    // For failures while the descriptor is open. The message is an argument, so its errno is read
    // before close and unlink run.
    auto fail = [&](const std::string& message) {
        if (error)
            *error = message;
        ::close(descriptor);
        ::unlink(temporary.c_str());
        return false;
    };
    if (!WriteAll(descriptor, bytes))
        return fail(ErrnoText("Can not write", path));
    // The bytes must reach the disk before the rename; otherwise a power cut could leave the final
    // name on a file with missing content.
    if (::fsync(descriptor) != 0)
        return fail(ErrnoText("Can not flush", temporary));
    // From here `fail` must not be used: the descriptor is given up, and a second close could hit
    // a file another thread has just opened.
    if (::close(descriptor) != 0) {
        if (error)
            *error = ErrnoText("Can not close", temporary);
        ::unlink(temporary.c_str());
        return false;
    }
    // Replaces an existing file in one step. On failure the old file is untouched and only the
    // temporary one is removed.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        if (error)
            *error = ErrnoText("Can not replace", path);
        ::unlink(temporary.c_str());
        return false;
    }
    // Without this the rename itself may be lost in a power cut.
    if (!SyncFolder(folder, error))
        return false;
    // In a page the folder is in memory until it is copied to IndexedDB.
    if (const auto written = AfterWrite())
        written();
    return true;
}

// Run it while no write of `name` is under way, since it would delete that write's temporary file
// and make the rename fail. A folder that can not be listed gives 0.
int SaveData::RemoveLeftovers(std::string_view name) const
{
    // The temporary names WriteFileAtomically makes: "." + name + "." + six characters.
    const std::string prefix = "." + std::string(name) + ".";
    int removed = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(Folder(), error)) {
        const std::string file = entry.path().filename().string();
        // For "a.json" the prefix ".a.json." has 8 characters, so only names of 14 match. The
        // exact length leaves out the temporary files of "a.json.bad-1", which share the prefix
        // but are longer.
        if (file.size() == prefix.size() + 6 && file.rfind(prefix, 0) == 0) {
            std::error_code ignored;
            removed += std::filesystem::remove(entry.path(), ignored) ? 1 : 0;
        }
    }
    return removed;
}

bool SaveData::Exists(std::string_view name) const
{
    std::error_code ignored;
    return std::filesystem::is_regular_file(PathOf(name), ignored);
}

std::optional<std::string> SaveData::ReadBytes(std::string_view name) const
{
    BoundedFile::Result read = BoundedFile::Read(PathOf(name), BoundedFile::ContentLimit);
    if (!read.problem.empty())
        Log::Error(read.problem);
    return std::move(read.bytes);
}

bool SaveData::StoreBytes(std::string_view name, std::string_view bytes) const
{
    // A file that can not be written (a full disk, a file-size limit) is said once, not at every write,
    // and said again when it is written once more.
    static std::mutex guard;
    // Static, so the paths are shared by all SaveData objects, and keyed by full path because the
    // same name can occur in different folders.
    static std::set<std::string> failing;
    const std::filesystem::path path = PathOf(name);
    std::string error;
    const bool written = WriteFileAtomically(path, bytes, &error);
    // Taken after the write: it guards only the set, so a slow disk does not hold up writers of
    // other files.
    const std::lock_guard lock(guard);
    if (written) {
        // erase returns 1 only for a path that had failed before, so ordinary writes log nothing.
        if (failing.erase(path.string()) > 0)
            Log::Info(path.string() + " is written again");
        return true;
    }
    // insert reports true only the first time, which limits the error to one line until the file
    // is written again.
    if (failing.insert(path.string()).second)
        Log::Error(error + "; the game goes on without this file's newest content");
    return false;
}

bool SaveData::Delete(std::string_view name) const
{
    std::error_code error;
    std::filesystem::remove(PathOf(name), error);
    // Removing a file that is not there sets no error, so deleting it twice still returns true.
    if (error) {
        Log::Error("Can not delete " + PathOf(name).string() + ": " + error.message());
        return false;
    }
    // A deletion changes the folder as a write does, so it runs the same hook.
    if (const auto written = AfterWrite())
        written();
    return true;
}

// A missing file and an unreadable one both give nullopt; SaveValue tells them apart by asking
// Exists first.
std::optional<nlohmann::json> SaveData::ReadObject(std::string_view name) const
{
    const std::optional<std::string> bytes = ReadBytes(name);
    if (!bytes)
        return std::nullopt;
    std::string problem;
    try {
        nlohmann::json object = JsonText::Parse(*bytes);
        // Valid JSON such as [1] or 5 is refused here, because the callers look values up by key.
        if (object.is_object())
            return object;
        problem = "it is not an object of keyed values";
    } catch (const JsonText::Error& error) {
        problem = error.what();
    }
    Log::Error("The keyed values in " + PathOf(name).string() + " can not be read: " + problem);
    return std::nullopt;
}

// The whole file is read, changed and written for one key, so two saves to the same file must
// follow one another, or the later write drops the other's key.
bool SaveData::SaveValue(std::string_view name, std::string_view key, nlohmann::json value) const
{
    nlohmann::json object = nlohmann::json::object();
    if (Exists(name)) {
        std::optional<nlohmann::json> read = ReadObject(name);
        if (read) {
            object = std::move(*read);
        } else {
            // Writing over it would lose what the file still holds: it is kept aside first, and when even
            // that fails the save does not happen.
            const std::optional<std::string> aside = KeepAside(name);
            if (!aside) {
                Log::Error("Can not save \"" + JsonText::Clip(key) + "\": " + PathOf(name).string() +
                           " can not be read nor kept aside");
                return false;
            }
            Log::Error(PathOf(name).string() + " is kept aside as " + *aside + " and made again");
        }
    }
    // Replaces the key's value or adds the key; the other keys stay as read.
    object[std::string(key)] = std::move(value);
    return SaveAll(name, object);
}

bool SaveData::SaveInt(std::string_view name, std::string_view key, std::int32_t value) const
{
    return SaveValue(name, key, value);
}

bool SaveData::SaveString(std::string_view name, std::string_view key, std::string_view value) const
{
    return SaveValue(name, key, std::string(value));
}

bool SaveData::SaveStrings(std::string_view name, std::string_view key, const std::vector<std::string>& value) const
{
    return SaveValue(name, key, nlohmann::json(value));
}

bool SaveData::SaveAll(std::string_view name, const nlohmann::json& object) const
{
    // A name or text that is not UTF-8 is written with replacement characters rather than not at all.
    return StoreBytes(name, object.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

std::optional<nlohmann::json> SaveData::LoadValue(std::string_view name, std::string_view key) const
{
    std::optional<nlohmann::json> object = ReadObject(name);
    if (!object)
        return std::nullopt;
    const auto found = object->find(std::string(key));
    if (found == object->end())
        return std::nullopt;
    // The tree is local and about to go, so the value is moved out instead of copied.
    return std::move(*found);
}

std::optional<std::int32_t> SaveData::LoadInt(std::string_view name, std::string_view key) const
{
    const std::optional<nlohmann::json> found = LoadValue(name, key);
    // A number written as 3.0 is stored as floating point and is refused, even though it is whole.
    if (!found || !found->is_number_integer())
        return std::nullopt;
    // The library keeps parsed integers without a minus sign as unsigned. Comparing them unsigned
    // refuses 2147483648 and also values above the signed 64-bit range, which a signed read would
    // wrap to negative.
    if (found->is_number_unsigned()) {
        const auto value = found->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            return std::nullopt;
        return static_cast<std::int32_t>(value);
    }
    const auto value = found->get<std::int64_t>();
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::optional<std::string> SaveData::LoadString(std::string_view name, std::string_view key) const
{
    const std::optional<nlohmann::json> found = LoadValue(name, key);
    if (!found || !found->is_string())
        return std::nullopt;
    return found->get<std::string>();
}

// One element that is not a string refuses the whole list, so a caller never gets part of it. An
// empty array gives an empty list, which differs from nullopt.
std::optional<std::vector<std::string>> SaveData::LoadStrings(std::string_view name, std::string_view key) const
{
    const std::optional<nlohmann::json> found = LoadValue(name, key);
    if (!found || !found->is_array())
        return std::nullopt;
    std::vector<std::string> values;
    for (const nlohmann::json& element : *found) {
        if (!element.is_string())
            return std::nullopt;
        values.push_back(element.get<std::string>());
    }
    return values;
}

// Copies and does not move: the original stays under its name until the caller writes over it.
std::optional<std::string> SaveData::KeepAside(std::string_view name) const
{
    const std::optional<std::string> bytes = ReadBytes(name);
    if (!bytes)
        return std::nullopt;
    return StoreAside(name, *bytes);
}

std::optional<std::string> SaveData::StoreAside(std::string_view name, std::string_view bytes) const
{
    // Takes the first free number, so earlier copies are never overwritten: with "a.json.bad-1"
    // present, the copy becomes "a.json.bad-2". The search ends after 9999.
    for (int n = 1; n < 10000; ++n) {
        std::string aside = std::string(name) + ".bad-" + std::to_string(n);
        std::error_code ignored;
        if (std::filesystem::exists(PathOf(aside), ignored))
            continue;
        // A failed write ends the search instead of trying the next number; StoreBytes does the
        // logging.
        if (!StoreBytes(aside, bytes))
            return std::nullopt;
        return aside;
    }
    Log::Error("No free name to keep " + PathOf(name).string() + " aside");
    return std::nullopt;
}
