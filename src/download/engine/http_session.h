#pragma once

#include <memory>
#include <vector>

#include "download/engine/download_mutex.h"
#include "download/engine/engine_preferences.h"
#include "download/engine/proxy_manager.h"
#include "platform/curl.h"

namespace brakk {

// What the requests of one download have in common. It lends out transfers and takes them back with their
// connections still open, so that a segment does not cost a handshake. Thread-safe.
class HttpSession {
public:
    explicit HttpSession(const EnginePreferences& preferences) : m_preferences(preferences) {}

    const EnginePreferences& preferences() const { return m_preferences; }
    ProxyManager& getProxyManager() { return m_proxyManager; }

    // Null when libcurl cannot be used.
    std::unique_ptr<platform::CurlTransfer> borrowTransfer();
    void returnTransfer(std::unique_ptr<platform::CurlTransfer> transfer) noexcept;
    // Closes the connections that are not lent out.
    void close();

private:
    const EnginePreferences& m_preferences;
    ProxyManager m_proxyManager;
    DownloadMutex m_mutex;
    std::vector<std::unique_ptr<platform::CurlTransfer>> m_idle;  // guarded by m_mutex
};

}  // namespace brakk
