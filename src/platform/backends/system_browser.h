// Opens web addresses on the desktop with its own opener, xdg-open, found on PATH. The opener is
// started directly with the address as its only argument, so no shell ever reads the address, and
// only http and https addresses without control characters go to it: a link that came from outside
// (the back end's cross promotion) can name a page, never a file, a program or an option.
#pragma once

#include <string>

namespace SystemBrowser {
// The opener program on the given search path (PATH's form), or "" when there is none.
std::string FindOpener(const std::string& searchPath);
// Whether the address may be handed to the opener.
bool IsWebAddress(const std::string& url);
// Opens the address with the opener on PATH; false when it is no web address or there is no opener
// (nothing is started then). The opener runs on its own; its output goes nowhere.
bool Open(const std::string& url);
}  // namespace SystemBrowser
