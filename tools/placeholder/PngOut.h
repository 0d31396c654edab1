#pragma once
// A drawing written as a PNG file: drawn into a fresh ARGB surface, written beside its place and
// renamed, so an interrupted build never leaves half a picture where the next build looks.
#include <cairo.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace art {

// False, with `error` saying why, when cairo cannot draw or write it or the file cannot be put
// in place; nothing is left at `target` or beside it then.
template <typename Draw>
bool writePng(const std::filesystem::path& target, int width, int height, Draw&& draw, std::string& error) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    draw(cr);
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    const std::filesystem::path temporary = target.string() + ".part";
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_write_to_png(surface, temporary.c_str());
    cairo_surface_destroy(surface);
    std::error_code ec;
    if (status == CAIRO_STATUS_SUCCESS) std::filesystem::rename(temporary, target, ec);
    if (status == CAIRO_STATUS_SUCCESS && !ec) return true;
    error = status != CAIRO_STATUS_SUCCESS ? cairo_status_to_string(status) : ec.message();
    std::filesystem::remove(temporary, ec);
    return false;
}

}  // namespace art
