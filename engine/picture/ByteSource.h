#pragma once
// The bytes a format's handler reads, a piece at a time, and again from the start when asked: a
// picture file's as the asset source reads them (never held whole), bytes in memory, or an
// embedded image's through zlib as they inflate (the particle designer wraps them in gzip or
// zlib). Reading stops at a limit, so a file or a small wrapper cannot yield more than a picture
// file may hold, and none of them holds more than the piece asked for.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine::picture {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `n` bytes into `out`; 0 once none is left, or when the bytes cannot be had (problem()
    // then says why).
    virtual std::size_t read(std::uint8_t* out, std::size_t n) = 0;
    // Back to the first byte; false when that cannot be.
    virtual bool rewind() = 0;
    const std::string& problem() const { return problem_; }

protected:
    std::string problem_;
};

class MemoryBytes : public ByteSource {
public:
    MemoryBytes(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}
    std::size_t read(std::uint8_t* out, std::size_t n) override;
    bool rewind() override {
        at_ = 0;
        return true;
    }

private:
    const std::uint8_t* bytes_;
    std::size_t size_, at_ = 0;
};

// A file at a location the asset source found, read through assets::readLocatedAt() (so on any
// thread), at most `limit` bytes of it.
class AssetBytes : public ByteSource {
public:
    AssetBytes(std::string location, std::uint64_t limit) : location_(std::move(location)), limit_(limit) {}
    std::size_t read(std::uint8_t* out, std::size_t n) override;
    bool rewind() override {
        at_ = 0;
        problem_.clear();
        return true;
    }

private:
    std::string location_;
    std::uint64_t limit_, at_ = 0;
};

// True when `bytes` start as a gzip member or a zlib stream does.
bool looksWrapped(const std::uint8_t* bytes, std::size_t size);

// The bytes a gzip member or zlib stream inflates to, at most `limit` of them: more is a problem.
class InflatedBytes : public ByteSource {
public:
    InflatedBytes(const std::uint8_t* bytes, std::size_t size, std::uint64_t limit);
    ~InflatedBytes() override;
    InflatedBytes(const InflatedBytes&) = delete;
    InflatedBytes& operator=(const InflatedBytes&) = delete;
    std::size_t read(std::uint8_t* out, std::size_t n) override;
    bool rewind() override;

private:
    const std::uint8_t* bytes_;
    std::size_t size_;
    z_stream zs_{};
    bool started_ = false, ended_ = false;
    std::uint64_t limit_, produced_ = 0;
};

}  // namespace engine::picture
