// Hands pages and files to the user's default application, through the xdg-open found on PATH.
//
// Neither call waits for it. True means that it was started; what it does then is not known.
#pragma once

#include <string>

namespace platform::desktop {

// Refuses a text without a scheme, which would be taken for a file or an option, or with blanks or control characters.
bool openUrl(const std::string& url);

// Passes the path in absolute form, so that it can be taken neither for an option nor for a URL.
bool openPath(const std::string& path);

}  // namespace platform::desktop
