#pragma once
// The game's log on the desktop: every line of both logs, as the game writes them, goes to
// "log.txt" beside the store; the terminal shows only what a person acts on (a missing artwork
// folder, no sound card, a damaged store, a link not opened), or everything with --verbose.
#include <string>

namespace desktop {

inline constexpr const char* kLogFileName = "log.txt";
// A log that has grown past this at start is kept once as "log.txt.old" and begun afresh.
inline constexpr long kLogKeptBytes = 1L << 20;

// Sets what the terminal shows and appends the log to kLogFileName in `folder` (made when
// missing). The file's path, or empty when it cannot be written (said on the terminal).
std::string keepGameLog(const std::string& folder, bool verbose, const std::string& program);

}  // namespace desktop
