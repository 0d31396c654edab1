#include "engine/audio/decode/EffectDecoder.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#define DRMP3_API __attribute__((visibility("hidden")))
#include "dr_libs/dr_mp3.h"

namespace engine::audio {
namespace {

// The device-format frames one chunk of input is cut to at most: 16 KiB to 64 KiB of output,
// however low the input's rate.
constexpr long kChunkOutFrames = 4096;
// The rates sounds are recorded at: 4 kHz (below telephone speech) to 384 kHz (studio masters).
constexpr int kLowestRate = 4000, kHighestRate = 384000;

std::string sdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

// PCM of the device's format gathered from an SDL audio stream, in a buffer that grows up to the
// budget and never past it.
class Output {
public:
    explicit Output(std::size_t budget) : budget_(budget) {}
    ~Output() { SDL_free(buffer_); }

    // Takes what the stream has converted; false once the budget is passed or the stream fails.
    bool drain(SDL_AudioStream* stream) {
        for (int available; (available = SDL_AudioStreamAvailable(stream)) > 0;) {
            const std::size_t need = used_ + static_cast<std::size_t>(available);
            if (need > budget_) return !(over_ = true);
            if (need > capacity_ && !grow(need)) return false;
            const int got = SDL_AudioStreamGet(stream, buffer_ + used_, available);
            if (got < 0) return !(failed_ = sdlError("cannot convert it")).empty();
            used_ += static_cast<std::size_t>(got);
            if (got == 0) break;
        }
        return true;
    }
    bool over() const { return over_; }
    const std::string& failed() const { return failed_; }
    std::size_t used() const { return used_; }

    void handTo(DecodedEffect& out) {
        // Given back what growing took beyond the sound itself.
        if (void* fitted = SDL_realloc(buffer_, std::max<std::size_t>(used_, 1)))
            buffer_ = static_cast<unsigned char*>(fitted);
        out.pcm = {buffer_, SDL_free};
        out.bytes = used_;
        buffer_ = nullptr;
    }

private:
    bool grow(std::size_t need) {
        const std::size_t capacity =
            std::min(budget_, std::max({need, capacity_ * 2, std::size_t{64} * 1024}));
        auto* grown = static_cast<unsigned char*>(SDL_realloc(buffer_, capacity));
        if (!grown) return !(failed_ = "out of memory").empty();
        buffer_ = grown;
        capacity_ = capacity;
        return true;
    }

    std::size_t budget_;
    unsigned char* buffer_ = nullptr;
    std::size_t used_ = 0, capacity_ = 0;
    bool over_ = false;
    std::string failed_;
};

struct StreamDeleter {
    void operator()(SDL_AudioStream* s) const { SDL_FreeAudioStream(s); }
};
using Stream = std::unique_ptr<SDL_AudioStream, StreamDeleter>;

// A decoder of one format: fills `into` with up to `frames` frames of its own format; how many
// it gave, 0 at the end.
struct Source {
    virtual ~Source() = default;
    virtual long read(void* into, long frames) = 0;
    SDL_AudioFormat format = AUDIO_S16SYS;
    int channels = 0;
    int rate = 0;
};

class Mp3Source : public Source {
public:
    bool open(const unsigned char* data, std::size_t size) {
        if (!drmp3_init_memory(&mp3_, data, size, nullptr)) return false;
        opened_ = true;
        channels = static_cast<int>(mp3_.channels);
        rate = static_cast<int>(mp3_.sampleRate);
        return true;
    }
    ~Mp3Source() override {
        if (opened_) drmp3_uninit(&mp3_);
    }
    long read(void* into, long frames) override {
        return static_cast<long>(drmp3_read_pcm_frames_s16(&mp3_, static_cast<drmp3_uint64>(frames),
                                                           static_cast<drmp3_int16*>(into)));
    }

private:
    drmp3 mp3_{};
    bool opened_ = false;
};

// A WAV's samples as SDL's loader stores them: no more than the file holds.
class WavSource : public Source {
public:
    bool open(const unsigned char* data, std::size_t size, std::string& problem) {
        SDL_AudioSpec wav{};
        SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
        if (!rw || !SDL_LoadWAV_RW(rw, 1, &wav, &samples_, &length_)) {
            problem = sdlError("cannot decode");
            return false;
        }
        format = wav.format;
        channels = wav.channels;
        rate = wav.freq;
        frameBytes_ =
            static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format) / 8) * static_cast<std::size_t>(channels);
        return frameBytes_ > 0;
    }
    ~WavSource() override { SDL_FreeWAV(samples_); }
    std::size_t frames() const { return frameBytes_ ? length_ / frameBytes_ : 0; }
    long read(void* into, long frames) override {
        const std::size_t take = std::min(static_cast<std::size_t>(frames) * frameBytes_, length_ - offset_);
        if (take == 0) return 0;  // the end, or a WAV with no samples (and no buffer)
        std::memcpy(into, samples_ + offset_, take);
        offset_ += take;
        return static_cast<long>(take / frameBytes_);
    }

private:
    Uint8* samples_ = nullptr;
    Uint32 length_ = 0;
    std::size_t offset_ = 0, frameBytes_ = 0;
};

std::uint32_t le32(const unsigned char* p) {
    return p[0] | static_cast<std::uint32_t>(p[1]) << 8 | static_cast<std::uint32_t>(p[2]) << 16 |
           static_cast<std::uint32_t>(p[3]) << 24;
}

// What SDL's WAV loader is handed must not make it allocate past the file: it allocates a chunk
// as long as the chunk says, and a compressed format's samples as many as its header says a block
// holds. So every chunk must lie inside the file, and the samples must be stored plainly (PCM or
// float, as the game's tools write them), so that they decode to no more than the data chunk.
bool plainWav(const unsigned char* data, std::size_t size, std::string& problem) {
    bool format = false, samples = false;
    for (std::size_t at = 12; at + 8 <= size;) {
        const std::uint32_t length = le32(data + at + 4);
        const unsigned char* id = data + at;
        if (length > size - at - 8) {
            char what[160];
            std::snprintf(what, sizeof what,
                          "cannot decode: its \"%.4s\" chunk claims %u bytes, more than the file holds",
                          reinterpret_cast<const char*>(id), length);
            problem = what;
            return false;
        }
        if (std::memcmp(id, "fmt ", 4) == 0 && length >= 16) {
            unsigned tag = data[at + 8] | data[at + 9] << 8;
            constexpr unsigned kExtensible = 0xFFFE;
            if (tag == kExtensible && length >= 26)
                tag = data[at + 32] | data[at + 33] << 8;  // its sub-format
            constexpr unsigned kPcm = 1, kFloat = 3;
            if (tag != kPcm && tag != kFloat) {
                char what[128];
                std::snprintf(what, sizeof what,
                              "cannot decode: a WAV of format 0x%04x (effects are MP3, or WAV of "
                              "plain PCM or float samples)",
                              tag);
                problem = what;
                return false;
            }
            format = true;
        }
        samples = samples || std::memcmp(id, "data", 4) == 0;
        at += 8 + length + (length & 1);  // chunks are padded to an even length
    }
    if (!format || !samples) problem = "cannot decode: a WAV without its format or its samples";
    return format && samples;
}

bool startsWith(const unsigned char* data, std::size_t size, std::size_t at, const char* magic) {
    const std::size_t n = std::strlen(magic);
    return size >= at + n && std::memcmp(data + at, magic, n) == 0;
}

std::string mib(double bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MiB", bytes / (1024 * 1024));
    return text;
}

std::string budgetText(std::size_t budget) {
    constexpr std::size_t kMiB = 1024 * 1024;
    return budget % kMiB == 0 ? std::to_string(budget / kMiB) + " MiB" : mib(static_cast<double>(budget));
}

// Every chunk of `source` through a stream to the device's format, into the budget.
DecodedEffect convert(Source& source, const PcmFormat& device, std::size_t budget) {
    DecodedEffect result;
    if (source.channels <= 0 || source.rate <= 0) {
        result.problem = "cannot decode: it tells no channels or rate";
        return result;
    }
    // SDL's resampler works its buffers out from the two rates, and a rate far outside what
    // sounds are recorded at makes it ask for a negative size (a WAV at 6.4 MHz).
    if (source.rate < kLowestRate || source.rate > kHighestRate) {
        char what[128];
        std::snprintf(what, sizeof what, "cannot decode: its rate, %d Hz, is not a sound's (%d to %d Hz)",
                      source.rate, kLowestRate, kHighestRate);
        result.problem = what;
        return result;
    }
    Stream stream(SDL_NewAudioStream(source.format, static_cast<Uint8>(std::min(source.channels, 255)),
                                     source.rate, device.format, static_cast<Uint8>(device.channels),
                                     device.rate));
    if (!stream) {
        result.problem = sdlError("cannot decode: its format cannot be converted for the device");
        return result;
    }
    const long frames = std::clamp<long>(
        static_cast<long>(static_cast<double>(kChunkOutFrames) * source.rate / std::max(device.rate, 1)), 1,
        kChunkOutFrames);
    const std::size_t inFrameBytes = static_cast<std::size_t>(SDL_AUDIO_BITSIZE(source.format) / 8) *
                                     static_cast<std::size_t>(source.channels);
    std::vector<unsigned char> chunk(static_cast<std::size_t>(frames) * inFrameBytes);
    Output output(budget);
    bool going = true;
    while (going) {
        const long got = source.read(chunk.data(), frames);
        if (got <= 0) break;
        if (SDL_AudioStreamPut(stream.get(), chunk.data(),
                               static_cast<int>(static_cast<std::size_t>(got) * inFrameBytes)) != 0) {
            result.problem = sdlError("cannot decode: converting it failed");
            return result;
        }
        going = output.drain(stream.get());
    }
    if (going && SDL_AudioStreamFlush(stream.get()) == 0) going = output.drain(stream.get());
    if (!output.failed().empty()) {
        result.problem = "cannot decode: " + output.failed();
        return result;
    }
    if (output.over()) {
        const double seconds =
            static_cast<double>(output.used()) / (device.rate * static_cast<double>(device.frameBytes()));
        char what[192];
        std::snprintf(what, sizeof what,
                      "decodes to more than the %s an effect may take (stopped after %.1f s of it)",
                      budgetText(budget).c_str(), seconds);
        result.outcome = DecodedEffect::Outcome::OverBudget;
        result.problem = what;
        return result;
    }
    if (output.used() < device.frameBytes()) {
        result.outcome = DecodedEffect::Outcome::Empty;
        result.problem = "holds no sound (it decodes to nothing)";
        return result;
    }
    result.outcome = DecodedEffect::Outcome::Decoded;
    output.handTo(result);
    return result;
}

}  // namespace

unsigned PcmFormat::frameBytes() const {
    return static_cast<unsigned>(channels > 0 ? channels : 0) * (SDL_AUDIO_BITSIZE(format) / 8);
}

DecodedEffect decodeEffect(const unsigned char* data, std::size_t size, const PcmFormat& device,
                           std::size_t budgetBytes) {
    DecodedEffect failed;
    if (device.rate <= 0 || device.frameBytes() == 0) {
        failed.problem = "no audio device format to decode it for";
        return failed;
    }
    if (startsWith(data, size, 0, "RIFF") && startsWith(data, size, 8, "WAVE")) {
        WavSource wav;
        if (!plainWav(data, size, failed.problem) || !wav.open(data, size, failed.problem)) return failed;
        // A WAV's samples are all in memory already (no more than the file): what they convert
        // to is known before converting, and one far past the budget (a few kilobytes at 1 Hz)
        // costs nothing.
        const double seconds = static_cast<double>(wav.frames()) / wav.rate;
        const double pcm = seconds * device.rate * device.frameBytes();
        if (pcm > static_cast<double>(budgetBytes)) {
            char what[192];
            std::snprintf(what, sizeof what, "lasts %.1f s, %s decoded, more than the %s an effect may take",
                          seconds, mib(pcm).c_str(), budgetText(budgetBytes).c_str());
            failed.outcome = DecodedEffect::Outcome::OverBudget;
            failed.problem = what;
            return failed;
        }
        return convert(wav, device, budgetBytes);
    }
    if (startsWith(data, size, 0, "OggS")) {
        // The one Ogg Vorbis decoder every host could build, SDL_mixer's vendored stb_vorbis 1.22,
        // writes out of bounds on a damaged header (a comment length is not checked against its
        // packet), so an Ogg effect is refused unread. The game's sounds are MP3.
        failed.problem = "is Ogg, which effects are not decoded from (MP3 or WAV only)";
        return failed;
    }
    Mp3Source mp3;
    if (!mp3.open(data, size)) {
        failed.problem = "cannot decode: not an MP3 or WAV sound";
        return failed;
    }
    return convert(mp3, device, budgetBytes);
}

}  // namespace engine::audio
