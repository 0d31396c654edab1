#pragma once
// The game's screens as the fuzzer tells them apart: which one a node is, and which ones a run
// has reached.
#include <bitset>
#include <string>

namespace engine {
class Node;
}

namespace fuzzing {

enum class ScreenKind { Main, Level, Bathroom, BathroomZoom, BedRoom, FoodTable, Kitchen, StudyRoom, kCount };

inline constexpr int kScreenKinds = static_cast<int>(ScreenKind::kCount);

// The kind of a screen layer; false when `node` is not one of the game's screens.
bool screenKind(const engine::Node* node, ScreenKind& kind);
const char* screenName(ScreenKind kind);

// Which screens have been on show, over the whole fuzzing run.
class ScreenTally {
public:
    void saw(ScreenKind kind) { seen_.set(static_cast<std::size_t>(kind)); }
    int count() const { return static_cast<int>(seen_.count()); }
    // "screens reached: 8 of 8 (MainScreen LevelScreen ...)"
    std::string summary() const;

private:
    std::bitset<kScreenKinds> seen_;
};

}  // namespace fuzzing
