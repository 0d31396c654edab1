#pragma once
// Sound files that lie about their length, made on the spot: an MP3 whose first (Xing) frame
// claims 2 frames before megabytes of real frames, and an Ogg Vorbis stream whose last page's
// granule position claims one second before a minute of sound. Both decode to far more than an
// effect's budget; a decoder that believed them would decode them whole. oggTone() also makes honest ones.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace lying_sounds {

using Bytes = std::vector<unsigned char>;

// MPEG-1 Layer III, 128 kbit/s, 44.1 kHz, stereo, no CRC, no padding: 417 bytes a frame. A frame
// of zeros after its header decodes to 1152 samples of silence.
constexpr unsigned char kMp3Header[4] = {0xFF, 0xFB, 0x90, 0x00};
constexpr std::size_t kMp3FrameBytes = 417;
constexpr std::size_t kMp3SideInfoBytes = 32;

inline Bytes mp3ClaimingTwoFrames(std::size_t bytes) {
    Bytes frame(kMp3FrameBytes, 0);
    std::memcpy(frame.data(), kMp3Header, 4);
    Bytes out;
    out.reserve(bytes);  // made in one piece: a test measures what reading it costs
    out = frame;
    // The Xing tag after the side information: only the frame count is given, and it is 2.
    const unsigned char xing[] = {'X', 'i', 'n', 'g', 0, 0, 0, 1, 0, 0, 0, 2};
    std::memcpy(out.data() + 4 + kMp3SideInfoBytes, xing, sizeof xing);
    while (out.size() + kMp3FrameBytes <= bytes) out.insert(out.end(), frame.begin(), frame.end());
    return out;
}

// `seconds` of a gentle tone as Ogg Vorbis, mono at `rate`; with `claimedSamples` >= 0, the last
// page's granule position (the stream's length, as a player reads it) says that instead.
inline Bytes oggTone(double seconds, long rate, long long claimedSamples = -1) {
    Bytes out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, rate, 0.0f) != 0) return out;
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 7);
    ogg_packet header, commentHeader, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codebooks);
    ogg_page page;
    auto put = [&out, claimedSamples](ogg_page& p) {
        if (claimedSamples >= 0 && ogg_page_eos(&p)) {
            for (int i = 0; i < 8; ++i)
                p.header[6 + i] = static_cast<unsigned char>(claimedSamples >> (8 * i));
            ogg_page_checksum_set(&p);
        }
        out.insert(out.end(), p.header, p.header + p.header_len);
        out.insert(out.end(), p.body, p.body + p.body_len);
    };
    while (ogg_stream_flush(&stream, &page) != 0) put(page);
    const long total = static_cast<long>(seconds * static_cast<double>(rate));
    constexpr long kBlock = 1024;
    for (long done = 0;;) {
        const long n = std::min(kBlock, total - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (long i = 0; i < n; ++i)
                buffer[0][i] =
                    0.3f * static_cast<float>(std::sin(2 * M_PI * 440.0 * static_cast<double>(done + i) /
                                                       static_cast<double>(rate)));
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(std::max(n, 0L)));  // 0: the end
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) put(page);
            }
        }
        if (n <= 0) break;
        done += n;
    }
    while (ogg_stream_flush(&stream, &page) != 0) put(page);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// A minute of sound at 8 kHz (about 40 KB of Ogg, 10 MB once made 44.1 kHz stereo for a device)
// that says it lasts a second.
inline Bytes oggClaimingOneSecond() { return oggTone(60, 8000, 8000); }

}  // namespace lying_sounds
