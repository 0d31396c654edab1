#pragma once
// Pixel size of a picture, read from its PNG header alone, so a headless run never decodes an image.
#include <optional>
#include <string>

#include "engine/core/Geometry.h"

namespace engine {

// Size of the picture `name`, found through the asset search paths. std::nullopt when no folder
// holds it (the caller reports the missing picture) or when the file is not a readable PNG
// (reported here, once per file). Results are cached by the resolved path.
std::optional<Size> pictureSize(const std::string& name);

// Forget every cached size, so a replaced file is read again.
void clearPictureSizeCache();

}  // namespace engine
