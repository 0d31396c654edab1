/*
 * Interns names: the constructor finds a name or appends it, and its id is its index in the table,
 * where str() reads it back.
 */
#include "engine/scene/PictureName.h"

#include <deque>
#include <ostream>
#include <unordered_map>

namespace engine {
namespace {

// With std::equal_to<>, the is_transparent tag lets find() take a string_view without building a
// std::string.
struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Table {
    // A deque never moves what it holds, so the references str() hands out stay good.
    std::deque<std::string> names{std::string()};
    // The empty name is entered in both members as id 0, the value empty() tests for.
    std::unordered_map<std::string, std::uint32_t, Hash, std::equal_to<>> ids{{std::string(), 0}};
};

Table& table() {
    static Table t;
    return t;
}

}  // namespace

PictureName::PictureName(std::string_view name) {
    Table& t = table();
    if (auto it = t.ids.find(name); it != t.ids.end()) {
        id_ = it->second;
        return;
    }
    // The size before the append is the index the new name gets.
    id_ = static_cast<std::uint32_t>(t.names.size());
    t.names.emplace_back(name);
    t.ids.emplace(t.names.back(), id_);
}

const std::string& PictureName::str() const { return table().names[id_]; }

std::uint32_t PictureName::count() { return static_cast<std::uint32_t>(table().names.size()); }

std::ostream& operator<<(std::ostream& out, const PictureName& name) { return out << name.str(); }

}  // namespace engine
