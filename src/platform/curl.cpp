#include "platform/curl.h"

#include <netinet/in.h>

#include <algorithm>
#include <climits>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/c_handle.h"
#include "platform/settings.h"
#include "platform/thread_end.h"

namespace platform {
namespace {

constexpr int kFirstRefusalStatus = 300;
constexpr int kStatusProxyAuthRequired = 407;
constexpr long kMaxRedirects = 16;
constexpr const char* kProtocols = "http,https";

using HeaderList = CHandle<curl_slist, curl_slist_free_all>;

long infoOf(CURL* easy, CURLINFO what) {
    long value = 0;
    curl_easy_getinfo(easy, what, &value);
    return value;
}

// Of the URL that is being requested, after any redirects. Empty when it is not known.
std::string serverPortOf(CURL* easy) {
    char* url = nullptr;
    char* port = nullptr;
    curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &url);
    const CHandle<CURLU, curl_url_cleanup> parts(curl_url());
    curl_url_set(parts.get(), CURLUPART_URL, url, 0);
    curl_url_get(parts.get(), CURLUPART_PORT, &port, CURLU_DEFAULT_PORT);
    const CHandle<char, curl_free> owner(port);
    return port != nullptr ? port : "";
}

unsigned long strongestScheme(long offered) {
    for (const unsigned long scheme : {CURLAUTH_DIGEST, CURLAUTH_NTLM, CURLAUTH_BASIC}) {
        if ((static_cast<unsigned long>(offered) & scheme) != 0) {
            return scheme;
        }
    }
    return CURLAUTH_NONE;
}

bool isRedirect(const HttpResponseHead& head) {
    return head.status / 100 == 3 && !head.fields.find("Location").value_or("").empty();
}

// Null when memory ran out. In libcurl's notation "Name;" is an empty field and "Name:" withholds one of its own.
HeaderList headerListOf(const HttpFields& fields) {
    std::vector<std::string> lines;
    for (const auto& [name, value] : fields) {
        if (isSafeField(name, value)) {
            lines.push_back(name);
            lines.back() += value.find_first_not_of(' ') == std::string::npos ? ";" : ": " + value;
        }
    }
    lines.insert(lines.end(), {"Accept:", "Expect:", "Content-Type:"});

    HeaderList list;
    for (const std::string& line : lines) {
        curl_slist* const first = curl_slist_append(list.get(), line.c_str());
        if (first == nullptr) {
            return nullptr;
        }
        if (!list) {
            list.reset(first);
        }
    }
    return list;
}

}  // namespace

// What libcurl points at while a request runs. It can outlive its transfer; see AbandonedLookups.
struct CurlTransfer::Handles {
    CHandle<CURLM, curl_multi_cleanup> multi{curl_multi_init()};
    HeaderList headers;
    CHandle<CURL, curl_easy_cleanup> easy;
    bool lookingUp = false;
    bool abandoned = false;
    long errnoWhenConnected = 0;  // left by an address that was tried in vain
    in_port_t portTried = 0;

    ~Handles() { dropRequest(); }

    // Blocks while a look-up runs.
    void dropRequest() {
        if (easy) {
            curl_multi_remove_handle(multi.get(), easy.get());
        }
        easy.reset();
        headers.reset();
    }

    static int onLookup(void* /*resolver*/, void* /*reserved*/, void* self) {
        static_cast<Handles*>(self)->lookingUp = true;
        return 0;
    }

    static curl_socket_t openSocket(void* self, curlsocktype /*purpose*/, curl_sockaddr* address) {
        auto& handles = *static_cast<Handles*>(self);
        handles.lookingUp = false;
        handles.portTried = ntohs(reinterpret_cast<sockaddr_in&>(address->addr).sin_port);  // IPv6 has it there too
        // The host may start programs, which must not inherit our connections.
        return handles.abandoned ? CURL_SOCKET_BAD
                                 : socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    }

    static int onConnected(void* self, char* /*peer*/, char* /*local*/, int /*peerPort*/, int /*localPort*/) {
        auto& handles = *static_cast<Handles*>(self);
        handles.errnoWhenConnected = infoOf(handles.easy.get(), CURLINFO_OS_ERRNO);
        return CURL_PREREQFUNC_OK;
    }
};

namespace {

// Freeing a request waits for its name look-up, which can take many seconds. Such a request is kept here instead,
// barred from connecting, and freed once the look-up is over.
class AbandonedLookups {
public:
    static AbandonedLookups& instance() {
        // Never destroyed: transfers are still being closed while the process exits, which must not wait for them.
        static AbandonedLookups& lookups = *new AbandonedLookups;
        return lookups;
    }

    void keep(std::unique_ptr<CurlTransfer::Handles> handles) {
        handles->abandoned = true;
        curl_easy_setopt(handles->easy.get(), CURLOPT_SHARE, nullptr);
        const std::scoped_lock lock(m_mutex);
        std::erase_if(m_kept, [](const auto& kept) {
            int running = 0;
            curl_multi_perform(kept->multi.get(), &running);
            return running == 0;
        });
        m_kept.push_back(std::move(handles));
    }

    void join() {
        const std::scoped_lock lock(m_mutex);
        m_kept.clear();
    }

private:
    std::mutex m_mutex;
    std::vector<std::unique_ptr<CurlTransfer::Handles>> m_kept;  // guarded by m_mutex
};

}  // namespace

bool initCurl() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

void joinAbandonedLookups() {
    AbandonedLookups::instance().join();
}

CurlTransfer::CurlTransfer() = default;

CurlTransfer::~CurlTransfer() {
    close();
}

bool CurlTransfer::start(CurlRequest request) {
    close();
    m_request = std::move(request);
    m_head = {};
    m_result = {.code = CURLE_FAILED_INIT};
    if (!isHttpUrl(m_request.url) || !isHttpToken(m_request.method) || !initCurl()) {
        return false;
    }
    if (!m_handles || !m_handles->multi) {
        m_handles = std::make_unique<Handles>();
    }
    m_handles->easy.reset(curl_easy_init());
    m_handles->headers = headerListOf(m_request.headers);
    m_handles->lookingUp = false;
    m_handles->errnoWhenConnected = 0;
    m_bRunning = m_handles->multi && m_handles->easy && m_handles->headers && setOptions() &&
                 curl_multi_add_handle(m_handles->multi.get(), m_handles->easy.get()) == CURLM_OK;
    return m_bRunning;
}

bool CurlTransfer::setOptions() {
    CURL* const easy = m_handles->easy.get();
    bool accepted = true;
    const auto set = [&](CURLoption option, auto value) {
        accepted = accepted && curl_easy_setopt(easy, option, value) == CURLE_OK;
    };

    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_1_1});
    set(CURLOPT_PROTOCOLS_STR, kProtocols);
    set(CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
    set(CURLOPT_FOLLOWLOCATION, long{m_request.followRedirects});
    set(CURLOPT_MAXREDIRS, kMaxRedirects);
    set(CURLOPT_HTTP_CONTENT_DECODING, 0L);
    set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    if (const std::string trustStore = settings::trustStoreFile(); !trustStore.empty()) {
        set(CURLOPT_CAINFO, trustStore.c_str());
    }

    set(CURLOPT_URL, m_request.url.c_str());
    set(CURLOPT_PATH_AS_IS, 1L);
    set(CURLOPT_HTTPHEADER, m_handles->headers.get());
    if (!m_request.body.empty()) {
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_request.body.size()));
        set(CURLOPT_POSTFIELDS, m_request.body.data());
    }
    if (m_request.method == "HEAD") {
        set(CURLOPT_NOBODY, 1L);
    } else {
        set(CURLOPT_CUSTOMREQUEST, m_request.method.c_str());
    }
    if (const auto& server = m_request.serverCredentials) {
        set(CURLOPT_HTTPAUTH, server->scheme);
        set(CURLOPT_USERNAME, server->userName.c_str());
        set(CURLOPT_PASSWORD, server->password.c_str());
    }
    if (const auto& proxy = m_request.proxyCredentials) {
        set(CURLOPT_PROXYAUTH, proxy->scheme);
        set(CURLOPT_PROXYUSERNAME, proxy->userName.c_str());
        set(CURLOPT_PROXYPASSWORD, proxy->password.c_str());
    }

    set(CURLOPT_HEADERFUNCTION, &onHeaderLine);
    set(CURLOPT_HEADERDATA, this);
    set(CURLOPT_WRITEFUNCTION, &onBodyPiece);
    set(CURLOPT_WRITEDATA, this);
    set(CURLOPT_RESOLVER_START_FUNCTION, &Handles::onLookup);
    set(CURLOPT_RESOLVER_START_DATA, m_handles.get());
    set(CURLOPT_OPENSOCKETFUNCTION, &Handles::openSocket);
    set(CURLOPT_OPENSOCKETDATA, m_handles.get());
    set(CURLOPT_PREREQFUNCTION, &Handles::onConnected);
    set(CURLOPT_PREREQDATA, m_handles.get());

    if (m_request.configure) {
        m_request.configure(easy);
    }
    return accepted;
}

CurlTransfer::State CurlTransfer::poll(std::chrono::milliseconds limit, const std::stop_token& stop) {
    if (m_bRunning && !stop.stop_requested() && !advance()) {
        CURLM* const multi = m_handles->multi.get();
        const std::stop_callback wake(stop, [multi] { curl_multi_wakeup(multi); });
        const auto milliseconds = static_cast<int>(std::clamp<long long>(limit.count(), 0, INT_MAX));
        if (curl_multi_poll(multi, nullptr, 0, milliseconds, nullptr) != CURLM_OK) {
            finish(CURLE_OUT_OF_MEMORY);
        } else if (!stop.stop_requested()) {
            advance();
        }
    }
    if (stop.stop_requested()) {
        return State::Cancelled;
    }
    return m_bRunning ? State::Running : State::Finished;
}

// True when there is news for the caller.
bool CurlTransfer::advance() {
    m_bReceived = false;
    int count = 0;
    if (const CURLcode code = releaseBody(); code != CURLE_OK) {
        finish(code);
    } else if (curl_multi_perform(m_handles->multi.get(), &count) != CURLM_OK) {
        finish(CURLE_OUT_OF_MEMORY);
    } else if (const CURLMsg* done = curl_multi_info_read(m_handles->multi.get(), &count)) {
        m_handles->lookingUp = false;
        finish(done->data.result);
    }
    return m_bReceived || !m_bRunning;
}

// Delivers what libcurl has kept back, upon which onBody may ask to hold again.
CURLcode CurlTransfer::releaseBody() {
    return std::exchange(m_bHolding, false) ? curl_easy_pause(m_handles->easy.get(), CURLPAUSE_CONT) : CURLE_OK;
}

void CurlTransfer::finish(CURLcode code) {
    CURL* const easy = m_handles->easy.get();
    const long tunnelStatus = infoOf(easy, CURLINFO_HTTP_CONNECTCODE);
    if (code != CURLE_OK && tunnelStatus == kStatusProxyAuthRequired) {
        code = CURLE_OK;
        m_head = {};
        m_head.status = kStatusProxyAuthRequired;
        m_head.complete = true;
    } else if (code == CURLE_OK && !m_head.complete) {
        code = CURLE_WEIRD_SERVER_REPLY;
    }
    const long osError = infoOf(easy, CURLINFO_OS_ERRNO);
    const bool stale = code != CURLE_COULDNT_CONNECT && osError == m_handles->errnoWhenConnected;
    m_result = {
        .code = code,
        .osError = stale ? 0 : static_cast<int>(osError),
        .verifyResult = infoOf(easy, CURLINFO_SSL_VERIFYRESULT),
        .serverAuthScheme = strongestScheme(infoOf(easy, CURLINFO_HTTPAUTH_AVAIL)),
        .proxyAuthScheme = strongestScheme(infoOf(easy, CURLINFO_PROXYAUTH_AVAIL)),
        .failedAtProxy = code == CURLE_COULDNT_CONNECT ? std::to_string(m_handles->portTried) != serverPortOf(easy)
                                                       : code != CURLE_OK && tunnelStatus >= kFirstRefusalStatus,
    };
    m_bRunning = false;
}

void CurlTransfer::close() {
    m_bRunning = false;
    m_bHolding = false;
    if (m_handles && m_handles->lookingUp) {
        AbandonedLookups::instance().keep(std::move(m_handles));
    } else if (m_handles) {
        m_handles->dropRequest();
    }
}

size_t CurlTransfer::onHeaderLine(char* data, size_t size, size_t count, void* self) try {
    auto& transfer = *static_cast<CurlTransfer*>(self);
    transfer.m_bReceived = true;
    transfer.m_head.readLine({data, size * count});
    if (transfer.m_request.followRedirects && isRedirect(transfer.m_head)) {
        transfer.m_head.complete = false;
    }
    return size * count;
} catch (...) {
    thread_end::rethrowIfEnding();
    return CURL_WRITEFUNC_ERROR;  // no other exception may cross libcurl
}

size_t CurlTransfer::onBodyPiece(char* data, size_t size, size_t count, void* self) try {
    auto& transfer = *static_cast<CurlTransfer*>(self);
    transfer.m_bReceived = true;
    if (transfer.m_bHolding) {
        return CURL_WRITEFUNC_PAUSE;
    }
    const auto& onBody = transfer.m_request.onBody;
    return !onBody || onBody({data, size * count}) ? size * count : CURL_WRITEFUNC_ERROR;
} catch (...) {
    thread_end::rethrowIfEnding();
    return CURL_WRITEFUNC_ERROR;
}

}  // namespace platform
