/*
 * Carries out the store's file operations with POSIX calls and turns each failure into a
 * FileResult built from errno. The pieces fit together as a safe replacement of a file:
 * openTemp(), write(), syncFile() and close() prepare the new contents, rename() puts them in
 * place and syncFolder() makes the rename last. The layer keeps no state of its own, so the caller
 * holds the handle between these calls and has to close it.
 */
#include "engine/store/FileLayer.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace engine {

FileResult FileResult::failure(int errnoValue) { return {false, errnoValue, std::strerror(errnoValue)}; }
FileResult FileResult::failure(int errnoValue, std::string why) {
    return {false, errnoValue, std::move(why)};
}

namespace {
// Call this straight after the failing call, since a later library call may overwrite errno.
FileResult fromErrno() { return FileResult::failure(errno); }

bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

namespace {
const char* whatItIs(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

FileResult notARegularFile(mode_t mode) {
    return FileResult::failure(EINVAL, std::string("not a regular file but ") + whatItIs(mode));
}

FileResult tooLarge(std::size_t maxBytes) {
    return FileResult::failure(EFBIG, "larger than " + std::to_string(maxBytes) + " bytes");
}
}  // namespace

FileResult PosixFileLayer::readFile(const std::string& path, std::string& contents, std::size_t maxBytes) {
    contents.clear();
    // O_NONBLOCK: opening a named pipe must not wait for a writer that never comes.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const FileResult failed = fromErrno();
        // A socket cannot be opened at all; say what it is rather than "no such device".
        struct stat st {};
        // The open error was saved first because stat() can change errno. A path that is missing
        // keeps its plain ENOENT.
        if (failed.code != ENOENT && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            return notARegularFile(st.st_mode);
        return failed;
    }
    // What was opened is what counts: the path may have changed since.
    struct stat st {};
    FileResult result = FileResult::success();
    // A folder opens fine for reading, so it is this check that turns it away. The size test
    // refuses a file that is already too large before a byte is read.
    if (::fstat(fd, &st) != 0)
        result = fromErrno();
    else if (!S_ISREG(st.st_mode))
        result = notARegularFile(st.st_mode);
    else if (static_cast<std::uintmax_t>(st.st_size) > maxBytes)
        result = tooLarge(maxBytes);
    char buffer[8192];
    while (result) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            result = fromErrno();
            break;
        }
        contents.append(buffer, static_cast<std::size_t>(n));
        // The test follows the append, so contents can pass the limit by at most one buffer before
        // the loop stops.
        if (contents.size() > maxBytes) result = tooLarge(maxBytes);  // it grew while being read
    }
    ::close(fd);
    // A failure part way through leaves no partial data with the caller.
    if (!result) contents.clear();
    return result;
}

FileResult PosixFileLayer::openTemp(const std::string& targetPath, std::string& tempPath, Handle& handle) {
    std::string pattern = targetPath + ".tmp-XXXXXX";
    // mkstemp() replaces the X characters in place, so it needs a writable, null-terminated copy
    // of the pattern.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    handle = ::mkstemp(name.data());
    if (handle < 0) {
        handle = kNoHandle;
        tempPath.clear();
        return fromErrno();
    }
    tempPath = name.data();
    return FileResult::success();
}

// Each pass moves past what was accepted: if 4 of 10 bytes are written, the next call starts at
// data + 4 with 6 left. An interrupted call repeats the same range, and a size of 0 succeeds
// without a call. After a failure, part of the data may already be in the file.
FileResult PosixFileLayer::write(Handle handle, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(handle, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fromErrno();
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return FileResult::success();
}

FileResult PosixFileLayer::syncFile(Handle handle) {
    return ::fsync(handle) == 0 ? FileResult::success() : fromErrno();
}

FileResult PosixFileLayer::close(Handle handle) {
    // Retrying close after EINTR could close a descriptor another thread just received.
    return ::close(handle) == 0 ? FileResult::success() : fromErrno();
}

FileResult PosixFileLayer::rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? FileResult::success() : fromErrno();
}

FileResult PosixFileLayer::syncFolder(const std::string& folder) {
    // fsync() works on a descriptor, and a folder can be opened only for reading.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return fromErrno();
    // The result is taken before the descriptor is closed, as closing could change errno.
    const FileResult result = ::fsync(fd) == 0 ? FileResult::success() : fromErrno();
    ::close(fd);
    return result;
}

FileResult PosixFileLayer::createFolders(const std::string& folder) {
    if (folder.empty() || isFolder(folder)) return FileResult::success();
    // Each prefix ending before a '/' is a parent; the whole path is the last step.
    for (std::size_t end = 1; end <= folder.size(); ++end) {
        // For "/data/save" this makes "/data" at end 5 and "/data/save" at end 10. Starting at 1
        // keeps a leading slash from giving an empty prefix.
        if (end < folder.size() && folder[end] != '/') continue;
        const std::string prefix = folder.substr(0, end);
        // EEXIST is fine when a folder is there, perhaps just made by another process, but a plain
        // file of that name is a failure.
        if (::mkdir(prefix.c_str(), 0755) != 0 && !(errno == EEXIST && isFolder(prefix))) return fromErrno();
    }
    return FileResult::success();
}

FileResult PosixFileLayer::remove(const std::string& path) {
    return ::unlink(path.c_str()) == 0 ? FileResult::success() : fromErrno();
}

FileResult PosixFileLayer::listFolder(const std::string& folder, std::vector<std::string>& names) {
    names.clear();
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return fromErrno();
    // readdir() ends the listing and a failure alike with null; only errno tells them apart.
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
        errno = 0;
    }
    // If reading breaks off, names still holds the entries found so far.
    const FileResult result = errno != 0 ? fromErrno() : FileResult::success();
    ::closedir(dir);
    return result;
}

// lstat() does not follow links, so a symbolic link counts as existing even when its target is
// gone. Any error, such as a denied search of a parent folder, gives false.
bool PosixFileLayer::exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::shared_ptr<FileLayer> defaultFileLayer() {
    // A local static is initialised once even if several threads make the first call together.
    static const std::shared_ptr<FileLayer> layer = std::make_shared<PosixFileLayer>();
    return layer;
}

}  // namespace engine
