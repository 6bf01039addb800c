#include "download/engine/cookie_store.h"

#include <array>

#include "download/engine/download_mutex.h"

namespace brakk {
namespace {

class CookieStore {
public:
    CookieStore() {
        curl_share_setopt(m_share, CURLSHOPT_USERDATA, this);
        curl_share_setopt(m_share, CURLSHOPT_LOCKFUNC, &lock);
        curl_share_setopt(m_share, CURLSHOPT_UNLOCKFUNC, &unlock);
        curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    }

    CURLSH* share() const { return m_share; }

private:
    static void lock(CURL* /*request*/, curl_lock_data what, curl_lock_access /*access*/, void* self) {
        static_cast<CookieStore*>(self)->m_mutexes[what].lock();
    }
    static void unlock(CURL* /*request*/, curl_lock_data what, void* self) {
        static_cast<CookieStore*>(self)->m_mutexes[what].unlock();
    }

    // libcurl locks the share itself and its cookies separately, and may hold both.
    std::array<DownloadMutex, CURL_LOCK_DATA_LAST> m_mutexes;
    CURLSH* m_share = curl_share_init();
};

}  // namespace

void useSharedCookieStore(CURL* request) {
    // Never destroyed: a download may still be running when the process begins to exit.
    static CookieStore& store = *new CookieStore;
    curl_easy_setopt(request, CURLOPT_SHARE, store.share());
    curl_easy_setopt(request, CURLOPT_COOKIEFILE, "");  // no file; this only switches cookies on
}

}  // namespace brakk
