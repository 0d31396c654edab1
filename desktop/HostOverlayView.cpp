/*
 * Draws the host's banner and whichever overlay is open over the game. drawHostOverlay measures
 * the viewport, derives one scale per axis from frame pixels to output pixels, and hands a Painter
 * to the helper for the current state. Order matters: the banner comes first so that an overlay
 * covers it, and the close button last so that it stays on top.
 */
#include "desktop/HostOverlayView.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "desktop/GrownUpsGateView.h"
#include "desktop/OverlayPainter.h"
#include "desktop/StandInHost.h"

namespace desktop {
namespace {

void drawCloseButton(const Painter& p, const FrameBox& b) {
    const SDL_FRect f = p.box(b);
    p.fill(f, {255, 255, 255, 235});
    const float inset = f.w * 0.25f, width = std::max(2.0f, f.w * 0.12f);
    const SDL_Color red{200, 40, 40, 255};
    p.line({f.x + inset, f.y + inset}, {f.x + f.w - inset, f.y + f.h - inset}, width, red);
    p.line({f.x + f.w - inset, f.y + inset}, {f.x + inset, f.y + f.h - inset}, width, red);
}

void drawBanner(const Painter& p, const FrameBox& strip) {
    const SDL_FRect f = p.box(strip);
    p.fill(f, {44, 62, 80, 255});
    // A few coloured tiles and a "get it" button: enough to read as an advert.
    const float pad = f.h * 0.15f, tile = f.h - 2 * pad;
    const SDL_Color tiles[3] = {{231, 76, 60, 190}, {241, 196, 15, 190}, {46, 204, 113, 190}};
    // For a strip 100 high, pad is 15 and tile 70, so the tiles start 15, 100 and 185 from the
    // left; the button after them is 210 wide and ends one pad from the right.
    for (int i = 0; i < 3; ++i) p.fill({f.x + pad + i * (tile + pad), f.y + pad, tile, tile}, tiles[i]);
    p.fill({f.x + f.w - pad - tile * 3, f.y + pad, tile * 3, tile}, {52, 152, 219, 190});
}

void drawFullScreenAd(const Painter& p, float w, float h) {
    p.fill({0, 0, w, h}, {0, 0, 0, 200});
    const SDL_FRect panel{w * 0.12f, h * 0.12f, w * 0.76f, h * 0.76f};
    p.fill(panel, {142, 68, 173, 255});
    // A big star of two triangles.
    const float cx = panel.x + panel.w / 2, cy = panel.y + panel.h / 2, s = std::min(panel.w, panel.h) * 0.3f;
    const SDL_Color gold{241, 196, 15, 255};
    // 0.87 and 0.5 approximate the sine and cosine of 60 degrees, so both triangles are nearly
    // equilateral around the same centre and form a six-pointed star.
    p.triangle({cx, cy - s}, {cx + s * 0.87f, cy + s * 0.5f}, {cx - s * 0.87f, cy + s * 0.5f}, gold);
    p.triangle({cx, cy + s}, {cx - s * 0.87f, cy - s * 0.5f}, {cx + s * 0.87f, cy - s * 0.5f}, gold);
}

void drawRewardedVideo(const Painter& p, float w, float h, double progress) {
    p.fill({0, 0, w, h}, {10, 10, 10, 255});
    const float cx = w / 2, cy = h / 2, s = std::min(w, h) * 0.15f;
    p.triangle({cx - s * 0.6f, cy - s}, {cx + s, cy}, {cx - s * 0.6f, cy + s}, {255, 255, 255, 255});
    const SDL_FRect bar{w * 0.1f, h * 0.85f, w * 0.8f, std::max(4.0f, h * 0.02f)};
    p.fill(bar, {90, 90, 90, 255});
    // Clamped so that progress beyond 0 to 1 cannot leave the track.
    p.fill({bar.x, bar.y, bar.w * static_cast<float>(std::clamp(progress, 0.0, 1.0)), bar.h},
           {231, 76, 60, 255});
}

}  // namespace

void drawHostOverlay(SDL_Renderer* renderer, const StandInHost& host) {
    SDL_Rect viewport{0, 0, 0, 0};  // the game's box when the window letterboxes it
    SDL_RenderGetViewport(renderer, &viewport);
    const int w = viewport.w, h = viewport.h;
    const engine::Size frame = host.frame();
    // Guards the divisions below, and skips drawing when the output has no area.
    if (w <= 0 || h <= 0 || frame.width <= 0 || frame.height <= 0) return;
    const Painter p{renderer, w / frame.width, h / frame.height};
    // Without blending, the alpha of the veils and tiles would be ignored and the game behind them
    // hidden.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    if (host.bannerShown()) drawBanner(p, host.bannerStrip());
    switch (host.overlay()) {
        case StandInHost::Overlay::None:
            // Leaves before the close button, which is drawn only for an open overlay.
            return;
        case StandInHost::Overlay::FullScreenAd:
            drawFullScreenAd(p, static_cast<float>(w), static_cast<float>(h));
            break;
        case StandInHost::Overlay::RewardedVideo:
            drawRewardedVideo(p, static_cast<float>(w), static_cast<float>(h), host.videoProgress());
            break;
        case StandInHost::Overlay::GrownUpsGate:
            drawGrownUpsGate(p, static_cast<float>(w), static_cast<float>(h), host);
            break;
    }
    drawCloseButton(p, host.closeButton());
}

}  // namespace desktop
