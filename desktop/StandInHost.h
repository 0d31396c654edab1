#pragma once
// The host activity as the desktop plays it. The game's four host calls arrive here through the
// HostLink: a full-screen advert and a rewarded video show as overlays with a close button
// (closing the video reports it closed to the game); the two links first show the grown-ups'
// check (GrownUpCheck: a product answered on a keypad, or the close button or back key to cancel),
// and only once it is passed are they logged, and opened in the browser when the runner allows it.
// A banner is reported ready a few seconds after launch: the game squeezes its screen and the
// banner fills the freed strip at the bottom, where it takes the touches that begin on it, as a
// device's banner does.
//
// Everything is counted in frames and driven by the session's inputs, so a replay sees the same
// host. Its touches, banner strip and overlays are in pixels of the game's frame (FramePoint), the
// size it is made with: they are drawn over the frame, wherever the window shows it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "desktop/GrownUpCheck.h"
#include "engine/core/Geometry.h"
#include "engine/core/Points.h"
#include "engine/host/HostLink.h"
#include "engine/input/Touch.h"

namespace engine {
class KeyValueStore;
}

namespace desktop {

// An axis-aligned box in frame pixels, origin top-left.
struct FrameBox {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(engine::FramePoint p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    engine::FramePoint centre() const { return {x + w / 2, y + h / 2}; }
};

class StandInHost : public engine::HostLink {
public:
    enum class Overlay { None, FullScreenAd, RewardedVideo, GrownUpsGate };

    static constexpr int kBannerReadyFrame = 180;  // 3 s after launch
    static constexpr int kVideoFrames = 300;       // the video "plays" for 5 s
    // Addresses the two links open; fixed, as the host decides which page a link shows.
    static constexpr const char* kMoreAppsUrl = "https://play.google.com/store/apps";
    static constexpr const char* kRateUsUrl =
        "https://play.google.com/store/apps/details?id=org.tidynest.game";

    using Opener = std::function<void(const std::string& url)>;

    // `frame` is the game's frame size; `opener` opens links (empty: links are only logged).
    StandInHost(engine::Size frame, Opener opener);

    void callStaticVoid(const std::string& method, const std::string& signature) override;

    // After each game frame: counts the video on and reports the banner when its time comes.
    void tick(std::uint64_t framesRun, engine::KeyValueStore& store);

    // Whether a touch starting at `p` is the host's: every touch while an overlay is up, and
    // those on the banner.
    bool takesTouchAt(engine::FramePoint p) const;
    // A touch the host took. A tap on the close button closes the overlay; the banner's do
    // nothing here (a device's would open its advert).
    void touch(engine::TouchPhase phase, engine::FramePoint p);
    // While an overlay is up the back key is the advert's, as on a device: it closes the advert,
    // and the rewarded video once it has played to its end; it never reaches the game.
    bool takesBackKey() const { return overlay_ != Overlay::None; }
    void backKey();

    Overlay overlay() const { return overlay_; }
    FrameBox closeButton() const;
    double videoProgress() const;  // 0..1
    // The grown-ups' check on screen (Overlay::GrownUpsGate), else null.
    const GrownUpCheck* grownUpCheck() const { return check_ ? &*check_ : nullptr; }
    bool bannerShown() const { return bannerShown_; }
    FrameBox bannerStrip() const;  // empty until the banner shows
    engine::Size frame() const { return frame_; }

private:
    void show(Overlay o);
    void close();
    void askGrownUps(const std::string& method, const char* url);
    void gateTouch(engine::TouchPhase phase, engine::FramePoint p);
    void endGate(const char* outcome);
    void openLink(const std::string& method, const char* url);

    engine::Size frame_;
    Opener opener_;
    Overlay overlay_ = Overlay::None;
    int videoFrames_ = 0;
    bool closePressed_ = false;
    bool bannerShown_ = false;
    float bannerFraction_ = 0;  // of the frame's height
    GrownUpQuestions questions_;
    std::optional<GrownUpCheck> check_;
    std::string gateMethod_;  // the link the check stands before
    const char* gateUrl_ = nullptr;
    int gateKeyPressed_ = -1;  // the keypad key a touch began on
};

}  // namespace desktop
