#include "tools/headless/ContactSheet.h"

#include <cairo.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace headless {
namespace {

// Digits 3 wide and 5 high, a row of three bits per line, top line first.
constexpr int kDigitRows[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};
constexpr int kDot = 3;  // pixels per cell of a digit
constexpr int kDigitAdvance = 4 * kDot;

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

void drawThumb(cairo_t* cr, const Shot& shot, const SheetLayout& l, int i) {
    const double x = l.thumbX(i), y = l.thumbY(i);
    cairo_surface_t* picture = cairo_image_surface_create_from_png(shot.file.c_str());
    if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS ||
        cairo_image_surface_get_width(picture) <= 0) {
        engine::logError("contact sheet: cannot read %s; its cell stays empty", shot.file.c_str());
    } else {
        cairo_save(cr);
        cairo_rectangle(cr, x, y, l.thumbWidth, l.thumbHeight);
        cairo_clip(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, static_cast<double>(l.thumbWidth) / cairo_image_surface_get_width(picture),
                    static_cast<double>(l.thumbHeight) / cairo_image_surface_get_height(picture));
        cairo_set_source_surface(cr, picture, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);  // no dark rim at the edges
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_surface_destroy(picture);
    const double strip = (SheetLayout::kCaption - 5 * kDot) / 2.0;
    drawNumber(cr, shot.number, x + 2, y + l.thumbHeight + strip);
}

}  // namespace

int SheetLayout::thumbX(int i) const { return kGap + (i % std::max(columns, 1)) * (thumbWidth + kGap); }
int SheetLayout::thumbY(int i) const {
    return kGap + (i / std::max(columns, 1)) * (thumbHeight + kCaption + kGap);
}

SheetLayout sheetLayout(int count, engine::Size shotSize) {
    SheetLayout l;
    l.columns = std::clamp(count, 1, SheetLayout::kColumns);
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
    const cairo_status_t written = cairo_surface_write_to_png(sheet, pngPath.c_str());
    cairo_surface_destroy(sheet);
    if (written != CAIRO_STATUS_SUCCESS) {
        engine::logError("contact sheet: cannot write %s (%s)", pngPath.c_str(),
                         cairo_status_to_string(written));
        return false;
    }
    return true;
}

}  // namespace headless
