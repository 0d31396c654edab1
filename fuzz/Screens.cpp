/*
 * Turns a scene node into the kind of game screen it is, gives each kind a printable name, and
 * lists the kinds a tally has recorded. Recognition goes by the node's runtime class, and the
 * summary builds its text from the same names that failure messages use.
 */
#include "fuzz/Screens.h"

#include "rooms/Bathroom.h"
#include "rooms/Bathroom_Zoom.h"
#include "rooms/BedRoom.h"
#include "rooms/FoodTable.h"
#include "rooms/Kitchen.h"
#include "rooms/StudyRoom.h"
#include "screens/LevelScreen.h"
#include "screens/MainScreen.h"

namespace fuzzing {

// Returns false and leaves `kind` untouched for a null node or one that is no game screen, so
// callers must test the result before reading it. A dynamic_cast also matches derived classes, so
// a class derived from another in this chain has to be tested before its base.
bool screenKind(const engine::Node* node, ScreenKind& kind) {
    // The close-up derives from Room like the others; each class is tested exactly.
    if (dynamic_cast<const MainScreen*>(node))
        kind = ScreenKind::Main;
    else if (dynamic_cast<const LevelScreen*>(node))
        kind = ScreenKind::Level;
    else if (dynamic_cast<const Bathroom_Zoom*>(node))
        kind = ScreenKind::BathroomZoom;
    else if (dynamic_cast<const Bathroom*>(node))
        kind = ScreenKind::Bathroom;
    else if (dynamic_cast<const BedRoom*>(node))
        kind = ScreenKind::BedRoom;
    else if (dynamic_cast<const FoodTable*>(node))
        kind = ScreenKind::FoodTable;
    else if (dynamic_cast<const Kitchen*>(node))
        kind = ScreenKind::Kitchen;
    else if (dynamic_cast<const StudyRoom*>(node))
        kind = ScreenKind::StudyRoom;
    else
        return false;
    return true;
}

// The names are string literals, so the pointer stays valid for good. kCount or a value outside
// the enum gives "?".
const char* screenName(ScreenKind kind) {
    switch (kind) {
        case ScreenKind::Main:
            return "MainScreen";
        case ScreenKind::Level:
            return "LevelScreen";
        case ScreenKind::Bathroom:
            return "Bathroom";
        case ScreenKind::BathroomZoom:
            return "Bathroom_Zoom";
        case ScreenKind::BedRoom:
            return "BedRoom";
        case ScreenKind::FoodTable:
            return "FoodTable";
        case ScreenKind::Kitchen:
            return "Kitchen";
        case ScreenKind::StudyRoom:
            return "StudyRoom";
        case ScreenKind::kCount:
            break;
    }
    return "?";
}

// Names follow the order of the enum, with a space before each except the first; if nothing was
// reached the brackets stay empty.
std::string ScreenTally::summary() const {
    std::string names;
    for (int k = 0; k < kScreenKinds; ++k)
        if (seen_.test(static_cast<std::size_t>(k)))
            names += std::string(names.empty() ? "" : " ") + screenName(ScreenKind(k));
    return "screens reached: " + std::to_string(count()) + " of " + std::to_string(kScreenKinds) + " (" +
           names + ")";
}

}  // namespace fuzzing
