#pragma once
// The game's only way to the host activity, and what the host's callbacks do. Static
// operations only; the little it remembers goes into the store ("AdScaleRatio", "isAdLoaded",
// "isVideoClosed"). The calls go through the running game's host link.
namespace engine {
class HostLink;
}

class BridgeClass {
public:
    BridgeClass() = delete;

    static void openURL();
    static void openRateUs();
    static void ShowFullScreenAd();
    // Stores false under "isVideoClosed" (and flushes) before asking the host for the video.
    static void ShowRewardedVideo();
    // The host closed the rewarded video: true under "isVideoClosed", flushed.
    static void setRewardedVideoClosed();
    // Squeezes the screen on show to leave a strip for the host's banner; every screen that
    // comes on later in this run starts at the same ratio.
    static void scaleMyView();

    // The link in use: the running game's, else the one the library was loaded with.
    static engine::HostLink& hostLink();
};

// The host's callbacks, run on the main thread. The JNI exports hand over to these.
void callScaleMyView(bool loaded);
void callSetRewardedVideoClosed(bool closed);
// The host got or lost the audio focus: the game's sound follows (GameApp's rules).
void callAudioFocusChanged(bool held);
