#pragma once
// Hands a host callback, which may arrive on any thread (advert SDKs call back on the UI
// thread), to the game's main thread: it runs there at the start of the next frame, after the
// callbacks that arrived before it, with its own log line and effect, whether frames run or the
// game is in the background. It goes into the game's one host inbox (engine/host/HostInbox.h),
// whose rules hold: identical calls in a row are counted as one entry and replayed up to
// HostInbox::kMaxReplays times; at most HostInbox::kMaxWaiting entries wait, the oldest going
// first when a flood brings more.
//
// Before the game exists (or once it is ending) there is no frame to run it at: the callback is
// logged with one line and dropped, not queued. One queued just before the game ends is dropped
// with the inbox's own line. Nothing it would do can take effect without a game (no store, no
// running scene), and the host reports the banner and video state again when it next changes.

// `callback` is called with `value` on the main thread; `name` is for the log line.
void handToMainThread(const char* name, void (*callback)(bool), bool value);
