#pragma once
// Pixel size of a picture, read from its PNG header alone, so a headless run never decodes an image.
#include <optional>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/scene/PictureName.h"

namespace engine {

struct PictureLookup {
    std::optional<Size> size;  // from the header; none when missing or not a readable PNG
    bool missing = false;      // no folder of the asset source holds the name
};

// Size of the picture `name`, found through the current asset source. The cache, by name, is
// asked first, so a size known already costs no lookup; it starts again when the source or its
// search folders change. A file that is there but not a readable PNG is reported here, once.
PictureLookup lookUpPicture(PictureName name);
std::optional<Size> pictureSize(PictureName name);
std::optional<Size> pictureSize(const std::string& name);

// Forget every cached size, so a replaced file is read again.
void clearPictureSizeCache();

}  // namespace engine
