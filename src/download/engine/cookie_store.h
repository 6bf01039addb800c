#pragma once

#include <curl/curl.h>

namespace brakk {

// Makes the request send and save cookies. All downloads of the process share one store, in memory only.
void useSharedCookieStore(CURL* request);

}  // namespace brakk
