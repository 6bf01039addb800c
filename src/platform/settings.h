// The settings that come from the environment. Each call reads it afresh; an empty variable counts as unset.
// libcurl reads http_proxy, https_proxy and no_proxy by itself, for every request and every redirect.
#pragma once

#include <cstddef>
#include <string>

namespace platform::settings {

// The value of any variable, or `fallback`.
std::string variable(const char* name, const char* fallback = "");

// HOME_PANEL_WEB_SERVER_URL: the web site, until the user's context names another.
std::string webServerUrl();
// HOME_PANEL_ASSET_SERVER_URL: the asset-storage service, until the user's context names another.
std::string assetServerUrl();

// HOME_PANEL_PROBE_URL_HTTP and HOME_PANEL_PROBE_URL_HTTPS: the pages fetched to learn whether the network is up.
std::string probeUrlHttp();
std::string probeUrlHttps();

struct Proxies {
    std::string http;  // empty for none
    std::string https;
    std::string exceptions;  // the hosts that are reached directly, separated by commas

    bool operator==(const Proxies&) const = default;
};

// http_proxy, https_proxy and no_proxy, with the other spellings and the fallback that libcurl honours.
Proxies proxies();

// SSL_CERT_FILE: the trusted certificates. Empty means the system's.
std::string trustStoreFile();

// HOME_PANEL_HTTP_BODY_LIMIT: the most bytes that a response body read into memory may hold, before and after it is
// inflated. A value that is not a positive whole number counts as unset.
std::size_t httpBodyLimit();

}  // namespace platform::settings
