#include "platform/settings.h"

#include <charconv>
#include <cstdlib>

namespace platform::settings {
namespace {

// Larger than any answer of the services that the module talks to.
constexpr std::size_t kDefaultHttpBodyLimit = 16 * 1024 * 1024;

}  // namespace

std::string variable(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : fallback;
}

std::string webServerUrl() {
    return variable("HOME_PANEL_WEB_SERVER_URL", "https://www.velto.example");
}

std::string assetServerUrl() {
    return variable("HOME_PANEL_ASSET_SERVER_URL", "https://assets.velto.example");
}

std::string probeUrlHttp() {
    return variable("HOME_PANEL_PROBE_URL_HTTP", "http://www.velto.example");
}

std::string probeUrlHttps() {
    return variable("HOME_PANEL_PROBE_URL_HTTPS", "https://www.velto.example");
}

Proxies proxies() {
    const std::string forAll = variable("all_proxy", variable("ALL_PROXY").c_str());
    return {.http = variable("http_proxy", forAll.c_str()),
            .https = variable("https_proxy", variable("HTTPS_PROXY", forAll.c_str()).c_str()),
            .exceptions = variable("no_proxy", variable("NO_PROXY").c_str())};
}

std::string trustStoreFile() {
    return variable("SSL_CERT_FILE");
}

std::size_t httpBodyLimit() {
    const std::string text = variable("HOME_PANEL_HTTP_BODY_LIMIT");
    std::size_t limit = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), limit);
    const bool valid = error == std::errc() && end == text.data() + text.size() && limit > 0;
    return valid ? limit : kDefaultHttpBodyLimit;
}

}  // namespace platform::settings
