#pragma once
// Draws what the stand-in host shows over the game: the banner in its strip at the bottom, and
// a full-screen advert or rewarded video with its close button. Shapes only, no text.
struct SDL_Renderer;

namespace desktop {

class StandInHost;

// Draws over the whole output of `renderer`, stretching the host's frame pixels to it.
void drawHostOverlay(SDL_Renderer* renderer, const StandInHost& host);

}  // namespace desktop
