#pragma once
// The fuzz bytes read front to back as small numbers. Past the end every read gives zero, so any
// input, however short, decodes to something; fuzz/make_seeds.py writes the same layout.
#include <cstddef>
#include <cstdint>

namespace fuzzing {

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return pos_ >= size_; }
    std::size_t remaining() const { return empty() ? 0 : size_ - pos_; }

    std::uint8_t byte() { return empty() ? 0 : data_[pos_++]; }
    std::uint16_t u16() {  // little endian
        const std::uint16_t lo = byte();
        return static_cast<std::uint16_t>(lo | (byte() << 8));
    }
    std::int32_t i32() {
        const std::uint32_t lo = u16();
        return static_cast<std::int32_t>(lo | (static_cast<std::uint32_t>(u16()) << 16));
    }
    // A fraction in [0, 1].
    float unit() { return static_cast<float>(u16()) / 65535.0f; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

}  // namespace fuzzing
