#include "desktop/StandInHost.h"

#include <algorithm>

#include "bridge/BridgeClass.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace desktop {
namespace {

constexpr const char* kTag = "host";
constexpr float kCloseButtonShare = 0.09f;  // of the window's shorter side
// Banner height in design units in the wide layout, for a banner that arrives with no screen
// to squeeze (the game then leaves the stored ratio at 1).
constexpr float kBannerReserve = 75.0f;

}  // namespace

StandInHost::StandInHost(engine::Size window, Opener opener) : window_(window), opener_(std::move(opener)) {}

void StandInHost::callStaticVoid(const std::string& method, const std::string& signature) {
    if (signature != "()V") {
        engine::platformLog(engine::LogPriority::Debug, kTag, "no method %s%s; skipped", method.c_str(),
                            signature.c_str());
        return;
    }
    if (method == "openURL" || method == "openRateUs") {
        const char* url = method == "openURL" ? kMoreAppsUrl : kRateUsUrl;
        if (opener_) {
            engine::platformLog(engine::LogPriority::Info, kTag, "%s: opening %s", method.c_str(), url);
            opener_(url);
        } else {
            // Warn: the terminal shows it, since the person pressed a button that did nothing.
            engine::platformLog(engine::LogPriority::Warn, kTag,
                                "%s: would open %s (run with --open-links to open it)", method.c_str(), url);
        }
    } else if (method == "ShowFullScreenAd") {
        show(Overlay::FullScreenAd);
    } else if (method == "ShowRewardedVideo") {
        show(Overlay::RewardedVideo);
    } else {
        engine::platformLog(engine::LogPriority::Debug, kTag, "no method %s; skipped", method.c_str());
    }
}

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

void StandInHost::tick(std::uint64_t framesRun, engine::KeyValueStore& store) {
    if (overlay_ == Overlay::RewardedVideo && videoFrames_ < kVideoFrames) ++videoFrames_;
    if (!bannerShown_ && framesRun >= static_cast<std::uint64_t>(kBannerReadyFrame)) {
        bannerShown_ = true;
        engine::platformLog(engine::LogPriority::Info, kTag, "banner ready");
        callScaleMyView(true);
        const float ratio = store.getFloat("AdScaleRatio", 1.0f);
        const float designHeight = window_.width > window_.height ? 768.0f : 1024.0f;
        bannerFraction_ = (ratio > 0 && ratio < 1) ? 1 - ratio : kBannerReserve / designHeight;
    }
}

bool StandInHost::takesTouchAt(engine::Vec2 p) const {
    return overlay_ != Overlay::None || (bannerShown_ && bannerStrip().contains(p));
}

void StandInHost::touch(engine::TouchPhase phase, engine::Vec2 p) {
    if (overlay_ == Overlay::None) return;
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

void StandInHost::backKey() {
    if (overlay_ == Overlay::FullScreenAd ||
        (overlay_ == Overlay::RewardedVideo && videoFrames_ >= kVideoFrames))
        close();
}

PixelBox StandInHost::closeButton() const {
    const float side = kCloseButtonShare * std::min(window_.width, window_.height);
    const float margin = side / 3;
    return {window_.width - margin - side, margin, side, side};
}

double StandInHost::videoProgress() const { return static_cast<double>(videoFrames_) / kVideoFrames; }

PixelBox StandInHost::bannerStrip() const {
    if (!bannerShown_) return {};
    const float h = bannerFraction_ * window_.height;
    return {0, window_.height - h, window_.width, h};
}

}  // namespace desktop
