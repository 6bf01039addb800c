// The module's ways to the web. All of them block the calling thread, and any thread may call them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "clients/kyr_jump_url_data.h"
#include "utils/http/http_connector.h"

namespace RoriZazurOZ::DovrelUtils {

// Has the container open a page through the login service. False once the user has been told of a network or proxy
// failure.
bool launchKyrJumpURL(const KyrJumpUrlData& data);

// Tells the user of an unreachable network or asks for proxy credentials, if that is what `result` means.
// Returns whether it did.
bool reportConnectionFailure(TavikUtils::HTTPConnectorResponse result);

// Whether the user's allow-list admits `url`.
bool checkURLForValidity(const std::string& url);

// Gives `connector` the proxy credentials that the container holds.
void applyProxyCredentials(TavikUtils::HTTPConnector& connector);

// The outcome of one GET of `url`. A reset of the session cuts it short.
TavikUtils::HTTPConnectorResponse GetNetworkStatus(const std::string& url);

// Whether `url` begins with `scheme`, which is given in lower case with its "://". A URL's scheme may come in any case.
bool hasScheme(const std::string& url, std::string_view scheme);

// Whether a request that carries the user's token may go to `url`: only to an https one. When it may not, a line at
// level 40 says so, named for `requester`; the line never holds the token.
bool mayCarryToken(const std::string& url, const char* requester);

// Asks the container each time. `token` is unchanged on failure, and must never be logged.
bool FetchAccessToken(std::string& token);

// Adds the client id and the token that the storage service asks for, unless `headers` has them.
// False, with nothing added, when there is no token.
bool addServiceCredentials(TavikUtils::HTTPHeaderMap& headers);

// The view's locale, or "en_US" when the localisation service names none.
void getLocaleForApplet(std::string& locale);

// These hand a page or an existing file to the desktop and are always true. `params` are appended unescaped.
bool LaunchExternalBrowserWithUrl(const std::string& url);
bool LaunchExternalBrowserWithParams(const std::string& url, const std::vector<std::string>& params);
bool LaunchApplication(const std::string& path);

std::string convertToUpperCase(const std::string& text);

// Looks `xpath` up in an XML file. `value` is unchanged on failure.
bool getRedirectionParam(const std::string& filePath, const std::string& xpath, std::string& value);

}  // namespace RoriZazurOZ::DovrelUtils
