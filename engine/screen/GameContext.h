#pragma once
// One running game and everything it owns: the store, the audio, the host link, the picture
// catalogue, the picture hints, the host inbox, the screen controller and, once the
// initialisation hook has made it, the application object. The engine's parts reach these
// through the context they were given, never through a global: the controller, the renderer and
// the frame loop are handed it (or its controller) when they are made; a node keeps the context
// of the game that was running when it was made (Node::game()), so a node outliving its game
// finds none, and one game's nodes never reach another's. Ending a game is its destructor:
// scenes leave and go while the services they reach still exist, then the application, then the
// rest, so the next game starts as the first one did.
//
// The game code written to the framework's shape calls ScreenController::current() and
// Application::shared(), the fronts to the current game; the host's callbacks, which may come on
// any thread, post through postToCurrent() and reportToCurrent(). There is one game per process
// at a time.
#include <functional>
#include <memory>

#include "engine/audio/AudioPlayer.h"
#include "engine/core/Geometry.h"
#include "engine/host/HostInbox.h"
#include "engine/host/HostLink.h"
#include "engine/picture/PictureCatalogue.h"
#include "engine/scene/PictureHints.h"
#include "engine/screen/Application.h"
#include "engine/store/KeyValueStore.h"

namespace engine {

class ScreenController;

class GameContext {
public:
    struct Parts {
        Size windowPixels{1136, 640};
        std::unique_ptr<KeyValueStore> store;  // required
        std::unique_ptr<AudioPlayer> audio;    // null: a silent player
        std::shared_ptr<HostLink> host;        // null: the one the library was loaded with
    };

    // The current game from here on (the last made, when two live; that is logged).
    explicit GameContext(Parts parts);
    ~GameContext();
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

    // The current game, for the main thread. Another thread must not use what this returns: the
    // game may end at any moment; it posts through the two calls below.
    static GameContext* current();
    // Queues `task` (or a report) on the current game's inbox; safe from any thread at any time,
    // also while the game ends. False, and nothing queued, when there is no game (not made yet,
    // or ending).
    static bool postToCurrent(std::function<void()> task);
    static bool reportToCurrent(const char* name, void (*apply)(bool), bool value);

    ScreenController& controller() { return *controller_; }
    const ScreenController& controller() const { return *controller_; }
    KeyValueStore& store() { return *store_; }
    AudioPlayer& audio() { return *audio_; }
    HostLink& host() { return *host_; }
    void setHost(std::shared_ptr<HostLink> host);
    picture::PictureCatalogue& pictures() { return pictures_; }
    PictureHints& hints() { return hints_; }
    const PictureHints& hints() const { return hints_; }
    HostInbox& inbox() { return inbox_; }

    // The application object the initialisation hook made; null until then. A second one is
    // refused with one line (the first stays).
    void setApplication(std::unique_ptr<Application> app);
    Application* application() const { return application_.get(); }

    // What a node (or a renderer) keeps of the game it belongs to: the context, or null once it
    // has ended.
    using Presence = std::shared_ptr<GameContext* const>;
    Presence presence() const { return presence_; }
    static Presence currentPresence();

private:
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<AudioPlayer> audio_;
    std::shared_ptr<HostLink> host_;
    picture::PictureCatalogue pictures_;
    PictureHints hints_;
    HostInbox inbox_;
    std::unique_ptr<ScreenController> controller_;
    std::unique_ptr<Application> application_;
    std::shared_ptr<GameContext*> presence_;
};

}  // namespace engine
