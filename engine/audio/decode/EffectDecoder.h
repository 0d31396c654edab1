#pragma once
// Decodes a sound effect (MP3 or WAV) into PCM of the audio device's format, a chunk at a time,
// and stops as soon as the output would pass its budget: what a file says of its own length (an
// MP3's Xing frame, a WAV's header) is never what decides how much is decoded. MP3 goes through
// SDL_mixer's vendored dr_mp3 built from its source package, WAV through SDL's own loader, and
// every conversion through SDL's audio stream, so each host decodes an effect with the same code.
// An Ogg file is refused unread (see decodeEffect()).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace engine::audio {

// The device's format: SDL's rate, sample format (AUDIO_S16SYS...) and channel count.
struct PcmFormat {
    int rate = 0;
    std::uint16_t format = 0;
    int channels = 0;
    unsigned frameBytes() const;  // one sample of every channel
};

struct DecodedEffect {
    enum class Outcome { Decoded, Empty, OverBudget, Undecodable };
    Outcome outcome = Outcome::Undecodable;
    // The PCM, allocated with SDL_malloc (SDL_mixer's chunks free it so), `bytes` long; only when
    // Decoded.
    std::unique_ptr<unsigned char, void (*)(void*)> pcm{nullptr, nullptr};
    std::size_t bytes = 0;
    std::string problem;  // what went wrong, for the one line naming the file
};

DecodedEffect decodeEffect(const unsigned char* data, std::size_t size, const PcmFormat& device,
                           std::size_t budgetBytes);

}  // namespace engine::audio
