/*
 * Draws a run's screenshots as a grid of small pictures with their numbers beneath and writes it
 * as one PNG. sheetLayout fixes the sizes for both thumbnailOf and writeContactSheet, so a
 * thumbnail made while its shot's pixels are at hand already fits its cell. A shot without a
 * thumbnail is read back from its file instead. Cairo surfaces and contexts are released by hand
 * here, except the surface a Thumbnail owns.
 */
#include "tools/headless/ContactSheet.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/PngWriter.h"

namespace headless {
namespace {

// Digits 3 wide and 5 high, a row of three bits per line, top line first.
constexpr int kDigitRows[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};
constexpr int kDot = 3;  // pixels per cell of a digit
constexpr int kDigitAdvance = 4 * kDot;

// Gathers a square for each set bit into one path and fills them together at the end. The mask 4
// >> col reads a row from the left: 6 is binary 110, so the left and middle cells are set. The
// number must not be negative, since a minus sign has no entry in the table.
void drawNumber(cairo_t* cr, int number, double x, double y) {
    const std::string digits = std::to_string(number);
    for (std::size_t d = 0; d < digits.size(); ++d) {
        const int digit = digits[d] - '0';
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (kDigitRows[digit][row] & (4 >> col))
                    cairo_rectangle(cr, x + static_cast<double>(d) * kDigitAdvance + col * kDot,
                                    y + row * kDot, kDot, kDot);
    }
    cairo_set_source_rgb(cr, 0.92, 0.92, 0.92);
    cairo_fill(cr);
}

// Paints `picture` shrunk into the w x h box at (x, y).
void paintShrunk(cairo_t* cr, cairo_surface_t* picture, double x, double y, int w, int h) {
    cairo_save(cr);
    // With the pad extend below, the picture's edge colours go on without end, so this clip is
    // what keeps the paint inside the box.
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, static_cast<double>(w) / cairo_image_surface_get_width(picture),
                static_cast<double>(h) / cairo_image_surface_get_height(picture));
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);  // no dark rim at the edges
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace

// Owns the surface and destroys it once; copying is ruled out because two owners would destroy it
// twice.
class Thumbnail {
public:
    explicit Thumbnail(cairo_surface_t* s) : surface(s) {}
    ~Thumbnail() { cairo_surface_destroy(surface); }
    Thumbnail(const Thumbnail&) = delete;
    Thumbnail& operator=(const Thumbnail&) = delete;
    cairo_surface_t* surface;
};

namespace {

void drawThumb(cairo_t* cr, const Shot& shot, const SheetLayout& l, int i) {
    const double x = l.thumbX(i), y = l.thumbY(i);
    if (shot.thumbnail) {
        paintShrunk(cr, shot.thumbnail->surface, x, y, l.thumbWidth, l.thumbHeight);
    } else {
        // Cairo hands back an error surface rather than null when the file cannot be read, so it
        // is checked by status and destroyed either way.
        cairo_surface_t* picture = cairo_image_surface_create_from_png(shot.file.c_str());
        if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS ||
            cairo_image_surface_get_width(picture) <= 0)
            engine::logError("contact sheet: cannot read %s; its cell stays empty", shot.file.c_str());
        else
            paintShrunk(cr, picture, x, y, l.thumbWidth, l.thumbHeight);
        cairo_surface_destroy(picture);
    }
    const double strip = (SheetLayout::kCaption - 5 * kDot) / 2.0;
    drawNumber(cr, shot.number, x + 2, y + l.thumbHeight + strip);
}

}  // namespace

// In a grid of six columns with thumbnails 192 high, i = 7 is column 1 of row 1: x = 8 + 264 = 272
// and y = 8 + 222 = 230.
int SheetLayout::thumbX(int i) const { return kGap + (i % std::max(columns, 1)) * (thumbWidth + kGap); }
int SheetLayout::thumbY(int i) const {
    return kGap + (i / std::max(columns, 1)) * (thumbHeight + kCaption + kGap);
}

std::shared_ptr<const Thumbnail> thumbnailOf(const std::uint8_t* rgba, int width, int height, int pitch,
                                             engine::Size shotSize) {
    if (!rgba || width <= 0 || height <= 0) return nullptr;
    // The shot in Cairo's layout (opaque, so no premultiplying), then shrunk as the sheet would.
    cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_surface_flush(frame);
    auto* to = cairo_image_surface_get_data(frame);
    const int toPitch = cairo_image_surface_get_stride(frame);
    for (int y = 0; y < height; ++y) {
        // An RGB24 pixel is a 32-bit number with red in bits 16 to 23, so the bytes 10, 20, 30
        // (hex) become 0x102030. Each side steps by its own pitch, as rows may be padded.
        const std::uint8_t* from = rgba + static_cast<std::ptrdiff_t>(y) * pitch;
        auto* row = reinterpret_cast<std::uint32_t*>(to + static_cast<std::ptrdiff_t>(y) * toPitch);
        for (int x = 0; x < width; ++x)
            row[x] =
                (std::uint32_t{from[4 * x]} << 16) | (std::uint32_t{from[4 * x + 1]} << 8) | from[4 * x + 2];
    }
    // Cairo must be told that the pixels were changed directly before it reads the surface again.
    cairo_surface_mark_dirty(frame);
    // The cell size does not depend on the count, so a layout for one shot serves.
    const SheetLayout l = sheetLayout(1, shotSize);
    cairo_surface_t* thumb = cairo_image_surface_create(CAIRO_FORMAT_RGB24, l.thumbWidth, l.thumbHeight);
    cairo_t* cr = cairo_create(thumb);
    paintShrunk(cr, frame, 0, 0, l.thumbWidth, l.thumbHeight);
    cairo_destroy(cr);
    cairo_surface_destroy(frame);
    return std::make_shared<const Thumbnail>(thumb);
}

SheetLayout sheetLayout(int count, engine::Size shotSize) {
    SheetLayout l;
    l.columns = std::clamp(count, 1, SheetLayout::kColumns);
    // Rounds up: 7 shots in 6 columns give (7 + 5) / 6 = 2 rows. No shots still give a sheet of
    // one empty cell.
    l.rows = std::max(1, (count + l.columns - 1) / l.columns);
    l.thumbWidth = SheetLayout::kThumbWidth;
    const float aspect = shotSize.width > 0 ? shotSize.height / shotSize.width : 0.5625f;
    l.thumbHeight = std::max(1, static_cast<int>(static_cast<float>(l.thumbWidth) * aspect + 0.5f));
    l.width = SheetLayout::kGap + l.columns * (l.thumbWidth + SheetLayout::kGap);
    l.height = SheetLayout::kGap + l.rows * (l.thumbHeight + SheetLayout::kCaption + SheetLayout::kGap);
    return l;
}

bool writeContactSheet(const std::vector<Shot>& shots, engine::Size shotSize, const std::string& pngPath) {
    const SheetLayout l = sheetLayout(static_cast<int>(shots.size()), shotSize);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, l.width, l.height);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.16, 0.16, 0.18);
    cairo_paint(cr);
    for (std::size_t i = 0; i < shots.size(); ++i) drawThumb(cr, shots[i], l, static_cast<int>(i));
    cairo_destroy(cr);
    cairo_surface_flush(sheet);
    std::string problem;
    // The status comes first, so the pixels of a failed surface are not handed to the PNG writer;
    // the message then comes from Cairo below.
    const bool written =
        cairo_surface_status(sheet) == CAIRO_STATUS_SUCCESS &&
        engine::writePng(pngPath, cairo_image_surface_get_data(sheet), l.width, l.height,
                         cairo_image_surface_get_stride(sheet), engine::PixelLayout::Xrgb32, problem);
    if (cairo_surface_status(sheet) != CAIRO_STATUS_SUCCESS)
        problem = cairo_status_to_string(cairo_surface_status(sheet));
    cairo_surface_destroy(sheet);
    if (!written) {
        engine::logError("contact sheet: cannot write %s (%s)", pngPath.c_str(), problem.c_str());
        return false;
    }
    return true;
}

}  // namespace headless
