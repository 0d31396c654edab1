// libFuzzer target: the effect decoder. The fuzz bytes are a sound file (MP3, Ogg Vorbis, WAV or
// anything else); it is decoded for the device's usual format under a small budget. Whatever
// they are, the decode must end without harm and within the budget: a decoded effect holds whole
// frames of the device's format, at least one and never more than the budget; anything else
// says why.
#include <SDL2/SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/audio/decode/EffectDecoder.h"

namespace {

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "effect decoder invariant broken: %s\n", what);
    std::abort();
}

// Small, so that inputs reach the budget's edge often and each run stays short.
constexpr std::size_t kBudget = 256 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using engine::audio::DecodedEffect;
    const engine::audio::PcmFormat device{44100, AUDIO_S16SYS, 2};
    const DecodedEffect effect = engine::audio::decodeEffect(data, size, device, kBudget);
    if (effect.outcome == DecodedEffect::Outcome::Decoded) {
        if (!effect.pcm) broken("a decoded effect without its PCM");
        if (effect.bytes > kBudget) broken("a decoded effect past its budget");
        if (effect.bytes < device.frameBytes() || effect.bytes % device.frameBytes() != 0)
            broken("a decoded effect that is not whole frames");
    } else {
        if (effect.pcm) broken("PCM kept for an effect that was refused");
        if (effect.problem.empty()) broken("a refused effect that says nothing");
    }
    return 0;
}
