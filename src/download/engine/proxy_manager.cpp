#include "download/engine/proxy_manager.h"

#include <mutex>
#include <utility>

namespace brakk {

ProxyManager::Proxies ProxyManager::gProxyDict() {
    std::unique_lock lock(m_mutex);
    if (m_system != platform::settings::proxies()) {
        lock.unlock();
        proxyHasChanged();
        lock.lock();
    }
    return m_current;
}

void ProxyManager::setGProxyDict(Proxies proxies) {
    const std::scoped_lock lock(m_mutex);
    m_system = platform::settings::proxies();
    m_current = std::move(proxies);
}

void ProxyManager::applyTo(CURL* request, bool https) {
    // libcurl finds the system's proxies by itself, and only then does it choose anew when a redirect changes scheme.
    if (const Proxies proxies = gProxyDict(); proxies != platform::settings::proxies()) {
        curl_easy_setopt(request, CURLOPT_PROXY, (https ? proxies.https : proxies.http).c_str());
        curl_easy_setopt(request, CURLOPT_NOPROXY, proxies.exceptions.c_str());
    }
}

void ProxyManager::obtainProxySettings() {
    setGProxyDict(platform::settings::proxies());
}

}  // namespace brakk
