#pragma once
// The game's window and its renderer (accelerated when there is one, else software), on SDL's
// video and events subsystems: one finger is one touch (SDL makes no mouse of a finger, nor a
// finger of the mouse), the Android back key is a key, and the game is held landscape.
#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "engine/core/Geometry.h"

namespace engine::platform {

inline constexpr int kExitNoDisplay = 69;  // no window can be opened

class Window {
public:
    // `error` says why when no window could be made. A driver that draws nowhere (SDL's
    // "dummy" or "offscreen") counts as no display unless SDL_VIDEODRIVER named it. A
    // `fullscreen` window covers its display (SDL_WINDOW_FULLSCREEN_DESKTOP: on Android SDL
    // then hides the status and navigation bars). Without `withRenderer`, openRenderer() makes
    // it later (the first screen's pictures are decoded meanwhile).
    static std::unique_ptr<Window> open(const char* title, Size size, std::string& error,
                                        bool fullscreen = false, bool withRenderer = true);
    bool openRenderer(std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdlWindow() const { return window_; }
    // In window coordinates: on a device the whole screen, whatever size was asked for.
    Size size() const;
    SDL_Renderer* sdlRenderer() const { return renderer_; }

private:
    Window(SDL_Window* w, SDL_Renderer* r) : window_(w), renderer_(r) {}
    SDL_Window* window_;
    SDL_Renderer* renderer_;
};

}  // namespace engine::platform
