#include "engine/store/FileLayer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine {

FileResult FileResult::failure(int errnoValue) { return {false, errnoValue, std::strerror(errnoValue)}; }

namespace {
FileResult fromErrno() { return FileResult::failure(errno); }

bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

FileResult PosixFileLayer::readFile(const std::string& path, std::string& contents) {
    contents.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fromErrno();
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const FileResult failed = fromErrno();
            ::close(fd);
            return failed;
        }
        contents.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return FileResult::success();
}

FileResult PosixFileLayer::openTemp(const std::string& targetPath, std::string& tempPath, Handle& handle) {
    std::string pattern = targetPath + ".tmp-XXXXXX";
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
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return fromErrno();
    const FileResult result = ::fsync(fd) == 0 ? FileResult::success() : fromErrno();
    ::close(fd);
    return result;
}

FileResult PosixFileLayer::createFolders(const std::string& folder) {
    if (folder.empty() || isFolder(folder)) return FileResult::success();
    // Each prefix ending before a '/' is a parent; the whole path is the last step.
    for (std::size_t end = 1; end <= folder.size(); ++end) {
        if (end < folder.size() && folder[end] != '/') continue;
        const std::string prefix = folder.substr(0, end);
        if (::mkdir(prefix.c_str(), 0755) != 0 && !(errno == EEXIST && isFolder(prefix))) return fromErrno();
    }
    return FileResult::success();
}

FileResult PosixFileLayer::remove(const std::string& path) {
    return ::unlink(path.c_str()) == 0 ? FileResult::success() : fromErrno();
}

bool PosixFileLayer::exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::shared_ptr<FileLayer> defaultFileLayer() {
    static const std::shared_ptr<FileLayer> layer = std::make_shared<PosixFileLayer>();
    return layer;
}

}  // namespace engine
