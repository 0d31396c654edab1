#pragma once
// The file operations the store needs, behind an interface so tests can make any one of them fail.
// Nothing throws: each call reports success plus, on failure, the errno value and its text.
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct FileResult {
    bool ok = true;
    int code = 0;         // errno value on failure
    std::string message;  // strerror text on failure

    static FileResult success() { return {}; }
    static FileResult failure(int errnoValue);
    static FileResult failure(int errnoValue, std::string why);
    explicit operator bool() const { return ok; }
};

class FileLayer {
public:
    using Handle = int;
    static constexpr Handle kNoHandle = -1;

    virtual ~FileLayer() = default;

    // Whole file into `contents`, never blocking on what it opens. A missing file fails with code
    // ENOENT; anything but a regular file (a folder, a named pipe, a device, a socket) fails with
    // EINVAL and a message naming what it is; a file of more than `maxBytes` fails with EFBIG.
    virtual FileResult readFile(const std::string& path, std::string& contents, std::size_t maxBytes) = 0;
    // Creates a new, uniquely named file beside `targetPath` (same folder, so a rename over the
    // target stays on one file system) and opens it for writing; its name goes to `tempPath`.
    virtual FileResult openTemp(const std::string& targetPath, std::string& tempPath, Handle& handle) = 0;
    // Writes all of `size` bytes or fails; a short write is retried, not reported.
    virtual FileResult write(Handle handle, const char* data, std::size_t size) = 0;
    virtual FileResult syncFile(Handle handle) = 0;
    // The handle is released even when this fails.
    virtual FileResult close(Handle handle) = 0;
    // Atomically replaces `to` with `from`.
    virtual FileResult rename(const std::string& from, const std::string& to) = 0;
    // Makes a rename inside `folder` durable.
    virtual FileResult syncFolder(const std::string& folder) = 0;
    // Creates `folder` and any missing parents; an existing folder is success.
    virtual FileResult createFolders(const std::string& folder) = 0;
    virtual FileResult remove(const std::string& path) = 0;
    // The names (not paths) of the entries of `folder`; a missing folder fails with ENOENT.
    virtual FileResult listFolder(const std::string& folder, std::vector<std::string>& names) = 0;
    virtual bool exists(const std::string& path) = 0;
};

// The real thing, on POSIX calls.
class PosixFileLayer : public FileLayer {
public:
    FileResult readFile(const std::string& path, std::string& contents, std::size_t maxBytes) override;
    FileResult openTemp(const std::string& targetPath, std::string& tempPath, Handle& handle) override;
    FileResult write(Handle handle, const char* data, std::size_t size) override;
    FileResult syncFile(Handle handle) override;
    FileResult close(Handle handle) override;
    FileResult rename(const std::string& from, const std::string& to) override;
    FileResult syncFolder(const std::string& folder) override;
    FileResult createFolders(const std::string& folder) override;
    FileResult remove(const std::string& path) override;
    FileResult listFolder(const std::string& folder, std::vector<std::string>& names) override;
    bool exists(const std::string& path) override;
};

// One shared PosixFileLayer.
std::shared_ptr<FileLayer> defaultFileLayer();

}  // namespace engine
