#pragma once

#include <curl/curl.h>

#include "download/engine/download_mutex.h"
#include "platform/settings.h"

namespace brakk {

// The proxies that the requests of one download go through. They are the system's, unless `setGProxyDict` has put
// others in their place, and every change of the system's takes over again. Thread-safe.
class ProxyManager {
public:
    using Proxies = platform::settings::Proxies;

    ProxyManager() { obtainProxySettings(); }

    // Nothing announces a change of the system's proxies, so this looks for one each time.
    Proxies gProxyDict();
    void setGProxyDict(Proxies proxies);
    void proxyHasChanged() { obtainProxySettings(); }

    void applyTo(CURL* request, bool https);

private:
    void obtainProxySettings();

    DownloadMutex m_mutex;
    Proxies m_system;   // as last seen; guarded by m_mutex
    Proxies m_current;  // guarded by m_mutex
};

}  // namespace brakk
