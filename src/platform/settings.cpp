#include "platform/settings.h"

#include <cstdlib>

namespace platform::settings {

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

std::string trustStoreFile() {
    return variable("SSL_CERT_FILE");
}

}  // namespace platform::settings
