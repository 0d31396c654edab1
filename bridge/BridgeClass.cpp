/*
 * Sends the game's requests to the host by method name and applies the host's reports to the game.
 * Requests go through callHost to the link in use, even when no controller is current. Reports set
 * flags in the current controller's store, and a loaded banner goes on to scaleMyView, which reads
 * its flag back to choose the ratio.
 */
#include "bridge/BridgeClass.h"

#include "app/Globals.h"
#include "app/Layout.h"
#include "app/ScreenScene.h"
#include "engine/action/Actions.h"
#include "engine/core/Log.h"
#include "engine/host/HostLink.h"
#include "engine/scene/Scene.h"
#include "engine/screen/Application.h"
#include "engine/screen/GameContext.h"
#include "engine/screen/ScreenController.h"
#include "engine/screen/TransitionFade.h"
#include "engine/store/KeyValueStore.h"

namespace {
constexpr const char* kVoidSignature = "()V";
constexpr float kBannerReserveWide = 75.0f;
constexpr float kBannerReserve = 90.0f;
constexpr double kSqueezeSeconds = 0.5;

engine::KeyValueStore* store() {
    auto* c = engine::ScreenController::current();
    return c ? &c->store() : nullptr;
}

void callHost(const char* method) { BridgeClass::hostLink().callStaticVoid(method, kVoidSignature); }

// What the squeeze is for: during a screen change, the screen coming in, which stays on under
// the banner (the one leaving is gone within the fade); otherwise the running scene.
engine::Scene& screenOnShow(engine::ScreenController& c) {
    if (auto* fade = dynamic_cast<engine::TransitionFade*>(c.runningScene()); fade && fade->inScene())
        return *fade->inScene();
    return *c.runningScene();
}
}  // namespace

engine::HostLink& BridgeClass::hostLink() {
    if (auto* c = engine::ScreenController::current()) return c->game().host();
    return *engine::loadedHostLink();
}

void BridgeClass::openURL() { callHost("openURL"); }
void BridgeClass::openRateUs() { callHost("openRateUs"); }
void BridgeClass::ShowFullScreenAd() { callHost("ShowFullScreenAd"); }

void BridgeClass::ShowRewardedVideo() {
    if (auto* s = store()) {
        // Cleared before the host is asked, so a true read afterwards was set after this request
        // began.
        s->setBool("isVideoClosed", false);
        s->apply();
    }
    callHost("ShowRewardedVideo");
}

void BridgeClass::setRewardedVideoClosed() {
    if (auto* s = store()) {
        s->setBool("isVideoClosed", true);
        s->apply();
    }
}

void BridgeClass::scaleMyView() {
    auto* c = engine::ScreenController::current();
    // screenOnShow dereferences the running scene, so this check has to come first.
    if (!c || !c->runningScene()) return;
    float ratio = 1.0f;
    if (c->store().getBool("isAdLoaded")) {
        const double h = layout::H();
        const double reserve = isIphone5 ? kBannerReserveWide : kBannerReserve;
        // With a height of 768, a reserve of 90 gives 678 / 768, about 0.883. Without the flag the
        // ratio stays 1, which brings the scene to full height.
        ratio = static_cast<float>((h - reserve) / h);
    }
    engine::log("Ratio : %f", ratio);
    c->store().setFloat(kAdScaleRatioKey, ratio);
    c->store().apply();
    screenOnShow(*c).runAction(engine::actions::scaleTo(kSqueezeSeconds, 1.0f, ratio));
}

void callScaleMyView(bool loaded) {
    engine::log("RESULT == %d", loaded ? 1 : 0);
    // A false report leaves the stored flag and the present squeeze as they are.
    if (!loaded) return;
    if (auto* s = store()) {
        // Kept across launches even when no screen is running to be squeezed now.
        s->setBool("isAdLoaded", true);
        s->apply();
    }
    // Must follow the store write: scaleMyView reads the flag, and on a first load would otherwise
    // pick 1.
    BridgeClass::scaleMyView();
}

void callSetRewardedVideoClosed(bool closed) {
    engine::log("RESULT == %d", closed ? 1 : 0);
    if (closed) BridgeClass::setRewardedVideoClosed();
}

void callAudioFocusChanged(bool held) {
    // Gain and loss are both passed on, unlike the callbacks above, which act only on true.
    if (auto* app = engine::Application::shared()) app->applicationAudioFocusChanged(held);
}
