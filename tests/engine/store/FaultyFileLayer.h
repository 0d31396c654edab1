#pragma once
// A file layer for the store's tests that fails at a chosen step.
#include <atomic>
#include <cerrno>
#include <string>

#include "engine/store/FileLayer.h"

namespace engine::test {

enum class Step { None, Read, CreateFolder, Open, Write, Sync, Close, Rename, FolderSync };

// The real file layer, except that the chosen step fails with the chosen errno. A failing write
// first writes half its bytes, the way a disk that fills up mid-file does; a failing close still
// releases the descriptor.
class FaultyFileLayer : public PosixFileLayer {
public:
    // Set by the test while the store's writer may be saving on its own thread.
    std::atomic<Step> failAt = Step::None;
    std::atomic<int> error = EIO;

    FileResult readFile(const std::string& path, std::string& contents, std::size_t maxBytes) override {
        if (failAt == Step::Read) return FileResult::failure(error);
        return PosixFileLayer::readFile(path, contents, maxBytes);
    }
    FileResult createFolders(const std::string& folder) override {
        if (failAt == Step::CreateFolder) return FileResult::failure(error);
        return PosixFileLayer::createFolders(folder);
    }
    FileResult openTemp(const std::string& target, std::string& tempPath, Handle& handle) override {
        if (failAt == Step::Open) return FileResult::failure(error);
        return PosixFileLayer::openTemp(target, tempPath, handle);
    }
    FileResult write(Handle handle, const char* data, std::size_t size) override {
        if (failAt != Step::Write) return PosixFileLayer::write(handle, data, size);
        PosixFileLayer::write(handle, data, size / 2);
        return FileResult::failure(error);
    }
    FileResult syncFile(Handle handle) override {
        if (failAt == Step::Sync) return FileResult::failure(error);
        return PosixFileLayer::syncFile(handle);
    }
    FileResult close(Handle handle) override {
        const FileResult closed = PosixFileLayer::close(handle);
        return failAt == Step::Close ? FileResult::failure(error) : closed;
    }
    FileResult rename(const std::string& from, const std::string& to) override {
        if (failAt == Step::Rename) return FileResult::failure(error);
        return PosixFileLayer::rename(from, to);
    }
    FileResult syncFolder(const std::string& folder) override {
        if (failAt == Step::FolderSync) return FileResult::failure(error);
        return PosixFileLayer::syncFolder(folder);
    }
};

}  // namespace engine::test
