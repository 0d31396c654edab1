#pragma once
// The runner's --headless: no window and no sound. The game is launched in a fresh store and
// played from the main screen through every room by the child-like players, in simulated time
// (1/60 s frames, as fast as the machine runs them), through the same session and stand-in
// host as the window. Into --screenshots DIR go the pictures of the moments that matter
// (NN-moment.png; earlier ones of that form are removed first), a contact sheet of them and
// the framework log (log.txt). It prints a line per room and exits non-zero when a room is not
// completed.
#include <string>

#include "desktop/Options.h"
#include "tools/headless/Tour.h"

namespace headless {

inline constexpr int kExitRoomNotCompleted = 1;
inline constexpr const char* kContactSheet = "contact-sheet.png";
inline constexpr const char* kLogFile = "log.txt";
inline constexpr std::uint32_t kSeed = 1;  // without --seed: the same run every time

int run(const desktop::Options& options, const std::string& program);

// "Kitchen: complete after 48.2 s of play", "Kitchen: NOT complete: <why>", "Kitchen: not reached".
std::string summaryLine(const RoomOutcome& room);
// 0 when every room was completed and every file written.
int exitStatus(const TourOutcome& tour, bool everythingWritten);

}  // namespace headless
