#pragma once
// Where the particle files made with the designer tool live: in the shared folder beside the
// repository (TIDYNEST_SOURCE_DIR/../shared, or beside the checkout this build came from).
#include <cstdlib>
#include <filesystem>

inline std::filesystem::path realParticlesFolder() {
    namespace fs = std::filesystem;
    if (const char* src = std::getenv("TIDYNEST_SOURCE_DIR"); src && *src) {
        const fs::path p = fs::path(src) / ".." / "shared" / "real-particles";
        if (fs::is_directory(p)) return p;
    }
    const fs::path beside =
        fs::path(TIDYNEST_SOURCE_ASSETS).parent_path().parent_path() / "shared" / "real-particles";
    if (fs::is_directory(beside)) return beside;
    const fs::path fallback = "/work/shared/real-particles";
    return fs::is_directory(fallback) ? fallback : fs::path();
}
