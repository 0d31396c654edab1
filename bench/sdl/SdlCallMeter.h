#pragma once
// What the game asks of SDL, seen from outside: the SDL benchmark executable is linked with the
// linker's --wrap for the calls below (CMakeLists.txt), so every call our code makes to them
// passes through SdlCallMeter.cpp first, and the meter counts draw calls, times picture decoding
// (libpng's png_process_data and libtiff's TIFFReadRGBAImageOriented) and texture upload
// (SDL_CreateTexture, SDL_UpdateTexture, SDL_CreateTextureFromSurface), and keeps the bytes of
// every live texture. Nothing in the engine knows it is measured.
//
// Decoding and uploading count towards a frame only on the thread that runs the frames, so work
// moved to another thread is not taken for the frame's. The meter allocates nothing.
#include <cstdint>

struct SDL_Texture;

namespace bench::sdlmeter {

struct FrameCounts {
    int drawCalls = 0;            // SDL_RenderGeometry, SDL_RenderCopy*, SDL_RenderFillRect*
    int decodes = 0;              // pictures decoded
    double decodeSeconds = 0;     // wall time inside the decoder
    double uploadSeconds = 0;     // wall time making textures from decoded pictures
    std::int64_t drawnBytes = 0;  // bytes of the distinct textures drawn
};

// Starts a frame on the calling thread: its counts start from nothing.
void beginFrame();
// The counts of the frame under way.
FrameCounts frame();

std::int64_t liveTextureBytes();
std::int64_t peakLiveTextureBytes();
int liveTextures();
// The peak starts again from what is live now.
void resetPeak();
// Bytes of a texture the meter saw made; 0 for another.
std::int64_t bytesOf(const SDL_Texture* texture);

}  // namespace bench::sdlmeter
