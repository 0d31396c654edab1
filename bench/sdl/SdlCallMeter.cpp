/*
 * Linker-wrapped SDL, libpng and libtiff calls arrive here, are counted, and go on to the real
 * function with unchanged arguments and results. Two kinds of state are kept: a hash table of live
 * textures with running byte totals, which lasts from frame to frame, and the counts of the
 * current frame, which beginFrame() clears. Creating a texture enters it in the table, drawing
 * looks it up there to add its bytes to the frame, and destroying it takes it out. Decode and
 * upload figures need beginFrame() to have been called first, since it names the thread they are
 * counted on.
 */
#include "bench/sdl/SdlCallMeter.h"

#include <SDL2/SDL.h>
#include <png.h>
#include <pthread.h>
#include <tiffio.h>

#include <algorithm>
#include <chrono>
#include <cstddef>

namespace bench::sdlmeter {
namespace {

using Clock = std::chrono::steady_clock;

// Live textures by address, open addressing; far more slots than the game ever holds textures.
constexpr std::size_t kSlots = 1 << 13;
// An address no texture can have, marking a slot whose texture was destroyed. It must differ from
// null: find() stops at null, so clearing a slot to null would hide textures that had been placed
// further along the same run of slots.
const SDL_Texture* const kGone = reinterpret_cast<const SDL_Texture*>(1);
struct Slot {
    const SDL_Texture* texture = nullptr;  // null: never used; kGone: freed
    std::int64_t bytes = 0;
    // Number of the last frame that drew this texture; 0 means not drawn yet, which is why
    // g_frameNumber starts at 1.
    std::uint64_t drawnInFrame = 0;
};
Slot g_slots[kSlots];

std::int64_t g_live = 0, g_peak = 0;
int g_liveCount = 0;
std::uint64_t g_frameNumber = 1;
FrameCounts g_frame;
pthread_t g_frameThread;
// pthread_t has no value that means "none", so this flag tells whether g_frameThread has been set.
bool g_haveFrameThread = false;

std::size_t hashOf(const SDL_Texture* t) {
    auto v = reinterpret_cast<std::uintptr_t>(t);
    v ^= v >> 17;
    v *= 0x9E3779B1u;
    // The mask keeps the low 13 bits, giving 0 to 8191; it works as a remainder only while kSlots
    // is a power of two.
    return static_cast<std::size_t>(v) & (kSlots - 1);
}

// Linear probing from the hashed slot, wrapping from 8191 to 0. A never used slot ends the search,
// because add() would have filled it before going further; a freed slot does not. The count n ends
// the loop when no never used slot is left. Null is turned away first, since it would match an
// empty slot.
Slot* find(const SDL_Texture* t) {
    if (!t) return nullptr;
    for (std::size_t i = hashOf(t), n = 0; n < kSlots; i = (i + 1) & (kSlots - 1), ++n) {
        if (g_slots[i].texture == t) return &g_slots[i];
        if (!g_slots[i].texture) return nullptr;
    }
    return nullptr;
}

// Takes the first empty or freed slot without looking for the same address further on, so each
// texture must be added once and removed on destruction. With every slot taken the texture goes
// unrecorded: the totals stay as they are and bytesOf() gives 0 for it.
void add(const SDL_Texture* t, std::int64_t bytes) {
    for (std::size_t i = hashOf(t), n = 0; n < kSlots; i = (i + 1) & (kSlots - 1), ++n) {
        if (g_slots[i].texture == nullptr || g_slots[i].texture == kGone) {
            g_slots[i] = {t, bytes, 0};
            g_live += bytes;
            ++g_liveCount;
            g_peak = std::max(g_peak, g_live);
            return;
        }
    }
}

bool onFrameThread() { return g_haveFrameThread && pthread_equal(pthread_self(), g_frameThread); }

// Counts a call on whichever thread it comes, but a texture's bytes only once a frame. A 256 x 256
// texture of 4 bytes a pixel drawn ten times adds 10 calls and 262144 bytes. A null or unrecorded
// texture adds the call alone.
void drawn(SDL_Texture* t) {
    ++g_frame.drawCalls;
    if (Slot* s = find(t); s && s->drawnInFrame != g_frameNumber) {
        s->drawnInFrame = g_frameNumber;
        g_frame.drawnBytes += s->bytes;
    }
}

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

}  // namespace

void beginFrame() {
    g_frameThread = pthread_self();
    g_haveFrameThread = true;
    // A new number makes every slot's drawnInFrame out of date at once, with no pass over the
    // table.
    ++g_frameNumber;
    g_frame = FrameCounts{};
}

FrameCounts frame() { return g_frame; }
std::int64_t liveTextureBytes() { return g_live; }
std::int64_t peakLiveTextureBytes() { return g_peak; }
int liveTextures() { return g_liveCount; }
// Starts from the live bytes rather than 0, so the peak is never below what is still held.
void resetPeak() { g_peak = g_live; }
std::int64_t bytesOf(const SDL_Texture* texture) {
    const Slot* s = find(texture);
    return s ? s->bytes : 0;
}

}  // namespace bench::sdlmeter

// ---- the wrapped calls: __real_X is SDL's own X ----------------------------------------------
namespace m = bench::sdlmeter;

extern "C" {
// With --wrap=X the linker sends calls of X to __wrap_X and resolves __real_X to X itself. The
// names must match exactly, hence the C linkage, and nothing checks these signatures against the
// libraries' headers, so keep them the same by hand.
void __real_png_process_data(png_structp png, png_infop info, png_bytep buffer, size_t size);
void __real_png_read_update_info(png_structp png, png_infop info);
int __real_TIFFReadRGBAImageOriented(TIFF* tif, uint32_t width, uint32_t height, uint32_t* raster,
                                     int orientation, int stop);
SDL_Texture* __real_SDL_CreateTextureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface);
SDL_Texture* __real_SDL_CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int w, int h);
int __real_SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch);
void __real_SDL_DestroyTexture(SDL_Texture* texture);
int __real_SDL_RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices,
                              int num_vertices, const int* indices, int num_indices);
int __real_SDL_RenderGeometryRaw(SDL_Renderer* renderer, SDL_Texture* texture, const float* xy, int xy_stride,
                                 const SDL_Color* color, int color_stride, const float* uv, int uv_stride,
                                 int num_vertices, const void* indices, int num_indices, int size_indices);
int __real_SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
                          const SDL_Rect* dst);
int __real_SDL_RenderCopyF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
                           const SDL_FRect* dst);
int __real_SDL_RenderCopyEx(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
                            const SDL_Rect* dst, double angle, const SDL_Point* center,
                            SDL_RendererFlip flip);
int __real_SDL_RenderCopyExF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
                             const SDL_FRect* dst, double angle, const SDL_FPoint* center,
                             SDL_RendererFlip flip);
int __real_SDL_RenderFillRect(SDL_Renderer* renderer, const SDL_Rect* rect);
int __real_SDL_RenderFillRectF(SDL_Renderer* renderer, const SDL_FRect* rect);
int __real_SDL_RenderFillRects(SDL_Renderer* renderer, const SDL_Rect* rects, int count);
int __real_SDL_RenderFillRectsF(SDL_Renderer* renderer, const SDL_FRect* rects, int count);

// Decoding on the frame thread counts against its frame; on a worker it does not. libpng is fed
// a picture a piece at a time, each piece's time counted; it updates its reading once a picture,
// when the header is read and the pixels are to come, which counts the picture.
extern "C++" template <typename Decode>
void timedDecode(Decode&& decode) {
    const auto start = m::Clock::now();
    decode();
    if (m::onFrameThread()) m::g_frame.decodeSeconds += m::since(start);
}

void __wrap_png_process_data(png_structp png, png_infop info, png_bytep buffer, size_t size) {
    // Callbacks that libpng runs from inside this call are part of the measured time.
    timedDecode([&] { __real_png_process_data(png, info, buffer, size); });
}
void __wrap_png_read_update_info(png_structp png, png_infop info) {
    // Only the count is taken here: when this is called from a libpng callback, its time is
    // already inside the png_process_data measurement.
    if (m::onFrameThread()) ++m::g_frame.decodes;
    __real_png_read_update_info(png, info);
}
int __wrap_TIFFReadRGBAImageOriented(TIFF* tif, uint32_t width, uint32_t height, uint32_t* raster,
                                     int orientation, int stop) {
    int read = 0;
    timedDecode(
        [&] { read = __real_TIFFReadRGBAImageOriented(tif, width, height, raster, orientation, stop); });
    // Counted whatever the result, so a picture that fails to decode is included.
    if (m::onFrameThread()) ++m::g_frame.decodes;
    return read;
}

// Asks SDL for the format and size it really gave the texture, as a surface's texture may get
// another format than the surface. 1024 x 768 at 4 bytes a pixel is 3145728 bytes. A failed
// creation, null, is not recorded.
static void noteMade(SDL_Texture* t) {
    Uint32 format = 0;
    int w = 0, h = 0;
    if (t && SDL_QueryTexture(t, &format, nullptr, &w, &h) == 0)
        m::add(t, static_cast<std::int64_t>(w) * h * SDL_BYTESPERPIXEL(format));
}

SDL_Texture* __wrap_SDL_CreateTextureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface) {
    const auto start = m::Clock::now();
    SDL_Texture* t = __real_SDL_CreateTextureFromSurface(renderer, surface);
    if (m::onFrameThread()) m::g_frame.uploadSeconds += m::since(start);
    // Comes after the clock has been read, so the meter's own bookkeeping is not counted as
    // upload.
    noteMade(t);
    return t;
}

// A texture made empty and filled a band at a time: both count as uploading.
SDL_Texture* __wrap_SDL_CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int w, int h) {
    const auto start = m::Clock::now();
    SDL_Texture* t = __real_SDL_CreateTexture(renderer, format, access, w, h);
    if (m::onFrameThread()) m::g_frame.uploadSeconds += m::since(start);
    noteMade(t);
    return t;
}

int __wrap_SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch) {
    const auto start = m::Clock::now();
    const int r = __real_SDL_UpdateTexture(texture, rect, pixels, pitch);
    if (m::onFrameThread()) m::g_frame.uploadSeconds += m::since(start);
    return r;
}

void __wrap_SDL_DestroyTexture(SDL_Texture* texture) {
    // The entry goes before SDL frees the texture, as a later texture may be given the same
    // address. A texture not in the table leaves the totals alone and still goes to SDL.
    if (m::Slot* s = m::find(texture)) {
        m::g_live -= s->bytes;
        --m::g_liveCount;
        *s = {m::kGone, 0, 0};
    }
    __real_SDL_DestroyTexture(texture);
}

int __wrap_SDL_RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices,
                              int num_vertices, const int* indices, int num_indices) {
    // One draw call however many triangles the vertices make up.
    m::drawn(texture);
    return __real_SDL_RenderGeometry(renderer, texture, vertices, num_vertices, indices, num_indices);
}

int __wrap_SDL_RenderGeometryRaw(SDL_Renderer* renderer, SDL_Texture* texture, const float* xy, int xy_stride,
                                 const SDL_Color* color, int color_stride, const float* uv, int uv_stride,
                                 int num_vertices, const void* indices, int num_indices, int size_indices) {
    m::drawn(texture);
    return __real_SDL_RenderGeometryRaw(renderer, texture, xy, xy_stride, color, color_stride, uv, uv_stride,
                                        num_vertices, indices, num_indices, size_indices);
}

int __wrap_SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
                          const SDL_Rect* dst) {
    // The texture's full bytes count even when src picks only a part of it.
    m::drawn(texture);
    return __real_SDL_RenderCopy(renderer, texture, src, dst);
}

int __wrap_SDL_RenderCopyF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
                           const SDL_FRect* dst) {
    m::drawn(texture);
    return __real_SDL_RenderCopyF(renderer, texture, src, dst);
}

int __wrap_SDL_RenderCopyEx(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
                            const SDL_Rect* dst, double angle, const SDL_Point* center,
                            SDL_RendererFlip flip) {
    m::drawn(texture);
    return __real_SDL_RenderCopyEx(renderer, texture, src, dst, angle, center, flip);
}

int __wrap_SDL_RenderCopyExF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
                             const SDL_FRect* dst, double angle, const SDL_FPoint* center,
                             SDL_RendererFlip flip) {
    m::drawn(texture);
    return __real_SDL_RenderCopyExF(renderer, texture, src, dst, angle, center, flip);
}

int __wrap_SDL_RenderFillRect(SDL_Renderer* renderer, const SDL_Rect* rect) {
    // A fill has no texture, so null makes drawn() count the call and no bytes.
    m::drawn(nullptr);
    return __real_SDL_RenderFillRect(renderer, rect);
}

int __wrap_SDL_RenderFillRectF(SDL_Renderer* renderer, const SDL_FRect* rect) {
    m::drawn(nullptr);
    return __real_SDL_RenderFillRectF(renderer, rect);
}

int __wrap_SDL_RenderFillRects(SDL_Renderer* renderer, const SDL_Rect* rects, int count) {
    // One draw call whatever count is, as the rectangles go to SDL together.
    m::drawn(nullptr);
    return __real_SDL_RenderFillRects(renderer, rects, count);
}

int __wrap_SDL_RenderFillRectsF(SDL_Renderer* renderer, const SDL_FRect* rects, int count) {
    m::drawn(nullptr);
    return __real_SDL_RenderFillRectsF(renderer, rects, count);
}
}
