#pragma once
// Opens a web page in the user's browser with xdg-open. Only the fixed addresses of the stand-in
// host are ever passed here, never text that came from input.
#include <string>

namespace desktop {

// Starts xdg-open on `url` without waiting for it; false (with one log line) when it cannot start.
bool openInBrowser(const std::string& url);

}  // namespace desktop
