/*
 * Keeps at most one overlay up, in overlay_: the game's requests arrive in callStaticVoid and
 * claim it through show or askGrownUps, or are dropped when it is taken. Touches and the back key
 * end it through close or endGate, which free it for the next request. The session calls tick
 * after each game frame, and that count moves the video on and brings up the banner. A tap needs
 * its start and its end on the same target, so the pressed target is remembered between the two.
 */
#include "desktop/StandInHost.h"

#include <algorithm>

#include "bridge/BridgeClass.h"
#include "desktop/GrownUpsGateLayout.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace desktop {
namespace {

constexpr const char* kTag = "host";
constexpr float kCloseButtonShare = 0.09f;  // of the frame's shorter side
// Banner height in design units in the wide layout, for a banner that arrives with no screen
// to squeeze (the game then leaves the stored ratio at 1).
constexpr float kBannerReserve = 75.0f;

}  // namespace

StandInHost::StandInHost(engine::Size frame, Opener opener) : frame_(frame), opener_(std::move(opener)) {}

void StandInHost::callStaticVoid(const std::string& method, const std::string& signature) {
    if (signature != "()V") {
        engine::platformLog(engine::LogPriority::Debug, kTag, "no method %s%s; skipped", method.c_str(),
                            signature.c_str());
        return;
    }
    if (method == "openURL" || method == "openRateUs") {
        askGrownUps(method, method == "openURL" ? kMoreAppsUrl : kRateUsUrl);
    } else if (method == "ShowFullScreenAd") {
        show(Overlay::FullScreenAd);
    } else if (method == "ShowRewardedVideo") {
        show(Overlay::RewardedVideo);
    } else {
        engine::platformLog(engine::LogPriority::Debug, kTag, "no method %s; skipped", method.c_str());
    }
}

// A request made while something is up is dropped, not queued. The refusal tells just two names
// apart, so only the two advert overlays may be passed here.
void StandInHost::show(Overlay o) {
    if (overlay_ != Overlay::None) {
        engine::platformLog(engine::LogPriority::Info, kTag, "%s: another advert is on screen; not shown",
                            o == Overlay::FullScreenAd ? "ShowFullScreenAd" : "ShowRewardedVideo");
        return;
    }
    overlay_ = o;
    videoFrames_ = 0;
    closePressed_ = false;
    engine::platformLog(engine::LogPriority::Info, kTag, "%s: showing until its close button is tapped",
                        o == Overlay::FullScreenAd ? "full-screen advert" : "rewarded video");
}

void StandInHost::close() {
    // Cleared before the game is told, so an advert it asks for during callSetRewardedVideoClosed
    // finds overlay_ free.
    const Overlay was = overlay_;
    overlay_ = Overlay::None;
    closePressed_ = false;
    if (was == Overlay::RewardedVideo) {
        engine::platformLog(engine::LogPriority::Info, kTag, "rewarded video closed");
        callSetRewardedVideoClosed(true);
    } else {
        engine::platformLog(engine::LogPriority::Info, kTag, "full-screen advert closed");
    }
}

// Sets overlay_ and check_ together, as endGate clears them together: gateTouch dereferences
// check_ untested and relies on this. The url is kept as a bare pointer, so it must outlive the
// gate, as the constants passed in do.
void StandInHost::askGrownUps(const std::string& method, const char* url) {
    if (overlay_ != Overlay::None) {
        engine::platformLog(engine::LogPriority::Info, kTag,
                            "%s: another overlay is on screen; nothing opened", method.c_str());
        return;
    }
    overlay_ = Overlay::GrownUpsGate;
    check_ = questions_.next();
    gateMethod_ = method;
    gateUrl_ = url;
    gateKeyPressed_ = -1;
    closePressed_ = false;
    engine::platformLog(engine::LogPriority::Info, kTag, "%s: the grown-ups' check first (%d x %d)",
                        method.c_str(), check_->first(), check_->second());
}

void StandInHost::gateTouch(engine::TouchPhase phase, engine::FramePoint p) {
    const GrownUpsGateLayout layout(frame_);
    switch (phase) {
        case engine::TouchPhase::Began:
            closePressed_ = closeButton().contains(p);
            gateKeyPressed_ = layout.keyAt(p);
            break;
        case engine::TouchPhase::Moved:
            break;
        case engine::TouchPhase::Ended:
            if (closePressed_ && closeButton().contains(p)) {
                endGate("cancelled; nothing opened");
            } else if (gateKeyPressed_ >= 0 && layout.keyAt(p) == gateKeyPressed_) {
                switch (check_->press(gateKeyPressed_)) {
                    case GrownUpCheck::State::Asking:
                        break;
                    case GrownUpCheck::State::Failed:
                        endGate("answered wrongly; nothing opened");
                        break;
                    case GrownUpCheck::State::Passed: {
                        // The gate comes down before the link opens, so the opener runs with
                        // overlay_ free. The copies keep this link apart from the gate fields,
                        // which a new request could then overwrite.
                        const std::string method = gateMethod_;
                        const char* url = gateUrl_;
                        endGate("passed");
                        openLink(method, url);
                        break;
                    }
                }
            }
            closePressed_ = false;
            gateKeyPressed_ = -1;
            break;
        case engine::TouchPhase::Cancelled:
            closePressed_ = false;
            gateKeyPressed_ = -1;
            break;
    }
}

void StandInHost::endGate(const char* outcome) {
    engine::platformLog(engine::LogPriority::Info, kTag, "%s: grown-ups' check %s", gateMethod_.c_str(),
                        outcome);
    overlay_ = Overlay::None;
    check_.reset();
    closePressed_ = false;
    gateKeyPressed_ = -1;
}

void StandInHost::openLink(const std::string& method, const char* url) {
    if (opener_) {
        engine::platformLog(engine::LogPriority::Info, kTag, "%s: opening %s", method.c_str(), url);
        opener_(url);
    } else {
        engine::platformLog(engine::LogPriority::Warn, kTag,
                            "%s: would open %s (run with --open-links to open it)", method.c_str(), url);
    }
}

void StandInHost::tick(std::uint64_t framesRun, engine::KeyValueStore& store) {
    // Stopping at kVideoFrames keeps videoProgress at 1 or below and lets backKey recognise a
    // video that has played out.
    if (overlay_ == Overlay::RewardedVideo && videoFrames_ < kVideoFrames) ++videoFrames_;
    if (!bannerShown_ && framesRun >= static_cast<std::uint64_t>(kBannerReadyFrame)) {
        bannerShown_ = true;
        engine::platformLog(engine::LogPriority::Info, kTag, "banner ready");
        callScaleMyView(true);
        // Read after callScaleMyView, so a ratio the game stores while squeezing its screen is the
        // one used. A ratio of 0.875 gives the banner 0.125 of the height; 1, or anything outside
        // 0 to 1, falls back to the reserve, in a wide frame 75 / 768, about 0.098.
        const float ratio = store.getFloat("AdScaleRatio", 1.0f);
        const float designHeight = frame_.width > frame_.height ? 768.0f : 1024.0f;
        bannerFraction_ = (ratio > 0 && ratio < 1) ? 1 - ratio : kBannerReserve / designHeight;
    }
}

bool StandInHost::takesTouchAt(engine::FramePoint p) const {
    // bannerShown_ is tested first because box edges are inclusive: the empty strip would still
    // contain the point (0, 0).
    return overlay_ != Overlay::None || (bannerShown_ && bannerStrip().contains(p));
}

void StandInHost::touch(engine::TouchPhase phase, engine::FramePoint p) {
    // Reached by touches on the banner, and by the rest of a touch whose overlay the back key
    // closed while the finger was down.
    if (overlay_ == Overlay::None) return;
    if (overlay_ == Overlay::GrownUpsGate) return gateTouch(phase, p);
    switch (phase) {
        case engine::TouchPhase::Began:
            closePressed_ = closeButton().contains(p);
            break;
        case engine::TouchPhase::Moved:
            break;
        case engine::TouchPhase::Ended:
            if (closePressed_ && closeButton().contains(p)) close();
            closePressed_ = false;
            break;
        case engine::TouchPhase::Cancelled:
            closePressed_ = false;
            break;
    }
}

// Until the video has played out the key does nothing, though the session still keeps it from the
// game. The close button has no such wait.
void StandInHost::backKey() {
    if (overlay_ == Overlay::GrownUpsGate) return endGate("cancelled; nothing opened");
    if (overlay_ == Overlay::FullScreenAd ||
        (overlay_ == Overlay::RewardedVideo && videoFrames_ >= kVideoFrames))
        close();
}

// In a 1136 x 640 frame the side is 57.6 and the margin 19.2, which puts the box at x 1059.2, y
// 19.2.
FrameBox StandInHost::closeButton() const {
    const float side = kCloseButtonShare * std::min(frame_.width, frame_.height);
    const float margin = side / 3;
    return {frame_.width - margin - side, margin, side, side};
}

double StandInHost::videoProgress() const { return static_cast<double>(videoFrames_) / kVideoFrames; }

FrameBox StandInHost::bannerStrip() const {
    if (!bannerShown_) return {};
    // With a fraction of 0.125 and a height of 640 the strip is 80 pixels high and starts at y
    // 560.
    const float h = bannerFraction_ * frame_.height;
    return {0, frame_.height - h, frame_.width, h};
}

}  // namespace desktop
