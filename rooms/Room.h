#pragma once
// The frame every cleaning room shares: the room object, the build order, the wide layout,
// the listeners and the touch hold-off, the back key, the menu and next buttons, the cleaning
// rules (rubbish into the bin, rubbing and tapping dirt with tools 1 to 5), the hint markers and
// the completion. Each room class hands in its catalogue; the close-up room overrides the parts
// where it plays differently.
//
// The room has no stage variable: the stage is the panel item on screen, and each kind's count
// ends its stage. Piece arrays are used from slot 1, lists from element 0; selections are -1
// when empty.
#include <array>
#include <memory>
#include <vector>

#include "app/GameScreen.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "rooms/RoomCatalogue.h"

class Room : public GameScreen {
public:
    explicit Room(const RoomCatalogue& catalogue);
    ~Room() override;

    bool init() override;

    virtual void CreateDustbinItem();
    virtual void CreatePanelItem();
    virtual void ShowIndication1();
    virtual void ShowIndication();
    virtual void LevelComplete();
    void HoldTouchOFF(float seconds);
    void DisableTouch();
    void EnableTouch();

    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchMoved(const engine::Touch& touch) override;
    void onTouchEnded(const engine::Touch& touch) override;
    void onKeyReleased(int keyCode) override;

    const RoomCatalogue& catalogue() const { return catalogue_; }

    using Sprites = std::vector<std::shared_ptr<engine::Sprite>>;
    template <std::size_t N>
    using Slots = std::array<engine::Sprite*, N>;

    // ---- the room object (after the listeners, touch point, xOffset and posIndex of GameScreen) ----
    engine::Sprite* background = nullptr;
    Sprites dustbinItems;
    Sprites panelItems;  // 0: the dust bin, 1..5: tools 1..5
    Sprites colourDust;
    Sprites colourDustHints;
    Slots<20> whiteDust{};
    Sprites dustbinItemHints;
    Slots<30> wallDustHints{};
    Slots<30> floorDustHints{};
    Slots<30> whiteDustHints{};
    bool itemHeld = false;
    int selectedItem = -1;
    int ItemCount = 0;
    int whiteDustCount = 0;
    int colourDustCount = 0;
    int wallDustCount = 0;
    int selectedTool = -1;
    std::array<engine::Vec2, 50> DustBinItemPos{};
    std::array<engine::Vec2, 30> PanelItemPos{};
    Slots<30> wallDust{};
    Slots<30> floorDust{};
    Slots<30> greenDust{};
    Slots<30> greenDustHints{};
    int greenDustCount = 0;
    int floorDustCount = 0;
    engine::Sprite* menuButton = nullptr;
    engine::Sprite* nextButton = nullptr;

protected:
    // Shared by every room's panel and tools.
    static constexpr float kPanelSlide = 1000;  // a panel item slides this far onto or off the panel
    static constexpr double kSlideIn = 1.0;     // how long a panel item takes to slide in
    static constexpr double kToolHome = 0.2;    // how long a tool takes back to its home slot
    static constexpr float kCarryAbove = 100;   // a carried piece or tool rides this far from the finger
    static constexpr int kPanelZ = 8;
    static constexpr double kTapHoldOff = 2.0;  // outlasts the tapped piece's 1.0 s shrink

    // A uniform fraction in [0, 1): a random 32-bit number over 2^32.
    static double randomFraction();

    // Scenery over the background, in the catalogue's order; a room that keeps its props
    // gets them here.
    virtual void keepScenery(const std::vector<engine::Sprite*>& props);
    // The menu and next buttons; true when one of them fired.
    bool pressButtons();
    // A marker on `piece` at its centre, invisible; turning markers spin from the start.
    engine::Sprite* addMarker(engine::Sprite* piece, int z, bool turning);
    engine::Vec2 placed(const Place& p) const;
    engine::Sprite* tool(int i) const;
    // The tool's home slot and "moves home, then off the panel to the left".
    void sendToolAway(int tool);
    void scheduleRubbishHints();
    void stopRubbishHints();
    void hideToolMarkers();
    void wiggle(engine::Node* tool);
    void changeScene(std::shared_ptr<engine::Scene> (*factory)(), double fade);
    // Picks the tool under the finger that stands still, from panel index `firstTool` on
    // (element 0 is the dust bin in a room that has one).
    void pickTool(int firstTool = 1);
    // The rubbing rule of tools 1, 2 and 4 for one move event.
    void rub(int tool);
    // Shows the markers of the pieces still dirty of the kind that tool 1..5 of the common
    // panel cleans.
    void showMarkersOf(int tool);

    // A kind of dirt that a tool taps away, and what follows its last piece.
    struct TapKind {
        int tool = 0;  // panel index of the tool that taps
        Slots<30>* pieces = nullptr;
        Slots<30>* markers = nullptr;
        std::size_t count = 0;   // pieces in slots 1..count
        int* removed = nullptr;  // the kind's count, raised as each tapped piece goes
        engine::Vec2 landing;    // where the tool is set down, from the tapped piece
        int nextTool = -1;       // slides in after the last piece; -1: the room is complete
        double nextSlide = kSlideIn;
        bool slidesOffTwice = false;  // the tool also slides off on its own as it goes home
    };
    // What tool 3 (floor dust) and tool 5 (green dust) of the common panel tap.
    TapKind tapKind(int tool);
    // The tapping rule for one move event: at most one piece is tapped.
    void tap(const TapKind& kind);

private:
    std::vector<engine::Sprite*> createScenery();
    void pickRubbish();
    void dragRubbish(int i);
    void finishTap(const TapKind& kind, int slot);
    void endRubbishStage();
    void pulseBin();
    engine::Sprite* bin() const;

    const RoomCatalogue& catalogue_;
    // The pieces and markers rub() works on, refilled at every move and kept, so a finger
    // rubbing the room allocates nothing.
    std::vector<engine::Sprite*> rubPieces_, rubMarkers_;
};
