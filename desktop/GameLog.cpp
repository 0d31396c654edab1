/*
 * Settles where the game's log lines go for this run: the terminal's share first, then a file that
 * an oversized predecessor is moved away from before appending starts.
 */
#include "desktop/GameLog.h"

#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"

namespace desktop {
namespace fs = std::filesystem;

std::string keepGameLog(const std::string& folder, bool verbose, const std::string& program) {
    engine::logsink::setEchoForAPerson(!verbose);
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path path = fs::path(folder) / kLogFileName;
    const auto size = fs::file_size(path, ec);
    // On a first run file_size fails and sets ec, so nothing is moved; exactly 1048576 bytes
    // stays, one more goes.
    if (!ec && size > static_cast<std::uintmax_t>(kLogKeptBytes)) {
        fs::path old = path;
        old += ".old";
        fs::rename(path, old, ec);
    }
    std::string error;
    if (!engine::logsink::appendToFile(path.string(), error)) {
        std::fprintf(stderr, "%s: cannot write the game's log to %s (%s)%s\n", program.c_str(), path.c_str(),
                     error.c_str(), verbose ? "" : "; --verbose prints it here");
        return {};
    }
    return path.string();
}

}  // namespace desktop
