#pragma once
// PNG files made on the spot for tests, through libpng's writer: each kind of picture an artist's
// tool or a PNG optimiser writes (RGBA, RGB, grey, grey with alpha, indexed colour with and
// without transparency, 16-bit samples, Adam7 interlacing), painted pixel by pixel. The painter
// gives what each pixel should look like once decoded; the kinds without alpha or colour take
// only what they can hold of it (a grey picture's painter paints grey).
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace testpng {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};

using Paint = std::function<Rgba(int x, int y)>;

// GreyLowDepth is 4 bits a sample (a grey painter paints multiples of 17); RgbKeyed is RGB with
// one colour marked transparent (tRNS), the painter's colours of alpha 0 all that one colour.
enum class Kind {
    Rgba,
    Rgb,
    Grey,
    GreyAlpha,
    Indexed,
    IndexedTransparent,
    Rgba16,
    Interlaced,
    GreyLowDepth,
    RgbKeyed
};

inline const char* nameOf(Kind k) {
    switch (k) {
        case Kind::Rgba:
            return "Rgba";
        case Kind::Rgb:
            return "Rgb";
        case Kind::Grey:
            return "Grey";
        case Kind::GreyAlpha:
            return "GreyWithAlpha";
        case Kind::Indexed:
            return "IndexedColour";
        case Kind::IndexedTransparent:
            return "IndexedColourWithTransparency";
        case Kind::Rgba16:
            return "SixteenBit";
        case Kind::Interlaced:
            return "Interlaced";
        case Kind::GreyLowDepth:
            return "GreyOfFourBits";
        case Kind::RgbKeyed:
            return "RgbWithATransparentColour";
    }
    return "?";
}

namespace detail {
inline void append(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}
inline void flushNothing(png_structp) {}
// libpng's part of encode(), on its own so that nothing the longjmp of its error handler skips
// back over is a local that changes after its setjmp.
struct Layout {
    int w, h, depth, type;
    bool interlaced, transparentPalette, keyed;
    png_color_16 key;
    const std::vector<png_color>* palette;
    const std::vector<png_byte>* alphas;
    const std::vector<png_bytep>* rows;
};
inline std::vector<std::uint8_t> write(const Layout& l) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return out;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, append, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(l.w), static_cast<png_uint_32>(l.h), l.depth, l.type,
                 l.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (l.type == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, l.palette->data(), static_cast<int>(l.palette->size()));
        if (l.transparentPalette && !l.alphas->empty())
            png_set_tRNS(png, info, l.alphas->data(), static_cast<int>(l.alphas->size()), nullptr);
    }
    if (l.keyed) png_set_tRNS(png, info, nullptr, 0, &l.key);
    png_set_rows(png, info, const_cast<png_bytepp>(l.rows->data()));
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}
}  // namespace detail

// The PNG file of a w x h picture of `kind` painted by `paint`; empty when libpng fails (an
// indexed picture needs at most 256 colours).
inline std::vector<std::uint8_t> encode(int w, int h, Kind kind, const Paint& paint) {
    int type = PNG_COLOR_TYPE_RGBA, depth = 8, channels = 4;
    switch (kind) {
        case Kind::Rgb:
        case Kind::RgbKeyed:
            type = PNG_COLOR_TYPE_RGB, channels = 3;
            break;
        case Kind::GreyLowDepth:
            type = PNG_COLOR_TYPE_GRAY, channels = 1, depth = 4;
            break;
        case Kind::Grey:
            type = PNG_COLOR_TYPE_GRAY, channels = 1;
            break;
        case Kind::GreyAlpha:
            type = PNG_COLOR_TYPE_GRAY_ALPHA, channels = 2;
            break;
        case Kind::Indexed:
        case Kind::IndexedTransparent:
            type = PNG_COLOR_TYPE_PALETTE, channels = 1;
            break;
        case Kind::Rgba16:
            depth = 16;
            break;
        default:
            break;
    }
    std::vector<std::vector<std::uint8_t>> rows(static_cast<std::size_t>(h));
    std::vector<Rgba> colours;
    const auto indexOf = [&](Rgba c) {
        if (kind == Kind::Indexed) c.a = 255;
        for (std::size_t i = 0; i < colours.size(); ++i)
            if (colours[i] == c) return static_cast<std::uint8_t>(i);
        colours.push_back(c);
        return static_cast<std::uint8_t>(colours.size() - 1);
    };
    png_color_16 key{};
    bool keyed = false;
    for (int y = 0; y < h; ++y) {
        std::vector<std::uint8_t>& row = rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < w; ++x) {
            const Rgba c = paint(x, y);
            const std::uint8_t rgba[4] = {c.r, c.g, c.b, c.a};
            if (kind == Kind::RgbKeyed && c.a == 0) {
                key.red = c.r, key.green = c.g, key.blue = c.b;
                keyed = true;
            }
            if (depth == 4) {
                // Two pixels a byte, the first in the high half.
                if (x % 2 == 0) row.push_back(0);
                row.back() = static_cast<std::uint8_t>(row.back() | (c.r / 17) << (x % 2 ? 0 : 4));
            } else if (type == PNG_COLOR_TYPE_PALETTE) {
                row.push_back(indexOf(c));
            } else if (depth == 16) {
                // Each sample twice: v * 257, which strips back to v exactly.
                for (std::uint8_t v : rgba) row.insert(row.end(), {v, v});
            } else if (channels == 1 || channels == 2) {
                row.push_back(c.r);
                if (channels == 2) row.push_back(c.a);
            } else {
                row.insert(row.end(), rgba, rgba + channels);
            }
        }
    }
    if (colours.size() > 256) return {};
    std::vector<png_color> palette;
    std::vector<png_byte> alphas;
    if (type == PNG_COLOR_TYPE_PALETTE) {
        for (const Rgba& c : colours) {
            palette.push_back({c.r, c.g, c.b});
            alphas.push_back(c.a);
        }
        // As optimisers write it: alphas only up to the last entry that is not opaque.
        while (!alphas.empty() && alphas.back() == 255) alphas.pop_back();
    }
    std::vector<png_bytep> pointers;
    for (auto& r : rows) pointers.push_back(r.data());
    return detail::write({w, h, depth, type, kind == Kind::Interlaced, kind == Kind::IndexedTransparent,
                          keyed, key, &palette, &alphas, &pointers});
}

inline std::vector<std::uint8_t> rgba(int w, int h, const Paint& paint) {
    return encode(w, h, Kind::Rgba, paint);
}

inline bool write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f) && !bytes.empty();
}

}  // namespace testpng
