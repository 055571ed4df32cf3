// What the system around the game does with a link or a file that the game hands out. In the
// browser a link opens in a new tab and a file downloads; on a desktop and headless nothing more
// happens than the application's record of it (the file stays in the data folder).
#pragma once

#include <string>

namespace Host {
void OpenUrl(const std::string& url);
void OfferFile(const std::string& path);
}  // namespace Host
