#pragma once
// Assets read through SDL_RWops. On Android SDL_RWFromFile opens a relative name inside the
// APK's assets folder, where fopen cannot reach; elsewhere it opens files like fopen. Names are
// looked up in the search folders of engine/core/AssetPaths.h, in order.
#include <memory>
#include <string>

#include "engine/core/AssetSource.h"

namespace engine::platform {

class SdlAssetSource : public AssetSource {
public:
    std::string locate(const std::string& name) override;
    std::int64_t sizeOf(const std::string& location) override;
    bool read(const std::string& location, std::vector<unsigned char>& out, std::size_t limit,
              bool* truncated = nullptr) override;
    std::int64_t readAt(const std::string& location, std::uint64_t offset, unsigned char* out,
                        std::size_t n) override;
};

// Makes an SdlAssetSource the engine's asset source (engine::assets::setSource); the platform
// loop calls it once SDL is initialised.
void useSdlAssets();

}  // namespace engine::platform
