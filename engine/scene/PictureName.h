#pragma once
// A picture's name, interned: a small id into a process-wide table of names that only grows, so
// a draw item, a sprite and a cache can hold and compare names without copying strings, and an
// id stays valid for as long as the process runs, whatever node named it first.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace engine {

class PictureName {
public:
    PictureName() = default;  // the empty name
    explicit PictureName(std::string_view name);

    std::uint32_t id() const { return id_; }
    bool empty() const { return id_ == 0; }
    const std::string& str() const;
    const char* c_str() const { return str().c_str(); }
    operator const std::string&() const { return str(); }

    bool operator==(const PictureName& other) const { return id_ == other.id_; }
    bool operator==(std::string_view name) const { return str() == name; }

    // Ids handed out so far (the empty name's included): every id is below this.
    static std::uint32_t count();

private:
    std::uint32_t id_ = 0;
};

std::ostream& operator<<(std::ostream& out, const PictureName& name);

}  // namespace engine
