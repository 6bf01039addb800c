// The module's one road to libcurl, which it initialises on first use and never cleans up.
//
// Every request is HTTP/1.1 over http or https (redirects too), through the system's proxies, with certificates
// checked. Nothing is decoded, no signal is raised, and libcurl adds no Accept, Expect or Content-Type of its own.
// There is no time limit: the caller decides how long it goes on polling.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include <curl/curl.h>

#include "platform/http_fields.h"

namespace platform {

// False when libcurl cannot be used. CurlTransfer calls it; so must whoever makes another kind of handle first.
bool initCurl();

// The answer to a challenge.
struct CurlCredentials {
    std::string userName;
    std::string password;
    unsigned long scheme = CURLAUTH_BASIC;  // as chosen by CurlResult
};

struct CurlRequest {
    std::string url;
    std::string method = "GET";
    HttpFields headers;  // an unsafe field is left out
    std::string body;    // sent unless empty
    // Authorization, Cookie and the server credentials never follow a redirect to another origin.
    bool followRedirects = false;
    std::optional<CurlCredentials> serverCredentials;
    std::optional<CurlCredentials> proxyCredentials;
    // Gets the body piece by piece from inside poll(), once its head is complete. False ends the transfer with
    // CURLE_WRITE_ERROR. Without a function the body is dropped.
    std::function<bool(std::string_view)> onBody;
    // Sets further options, such as a cookie share or the buffer size, just before the start.
    std::function<void(CURL*)> configure;
};

// How a transfer ended. A status of any kind is CURLE_OK, and so is a tunnel refused with 407, whose head then has that
// status and no fields. A reply that ends inside its head is CURLE_WEIRD_SERVER_REPLY.
struct CurlResult {
    CURLcode code = CURLE_OK;
    int osError = 0;        // the errno behind a failure to connect, send or receive; 0 when there is none
    long verifyResult = 0;  // OpenSSL's verdict on the server's certificate
    // The strongest of Digest, NTLM and Basic that a 401 and a 407 offered; CURLAUTH_NONE when they offered none.
    unsigned long serverAuthScheme = CURLAUTH_NONE;
    unsigned long proxyAuthScheme = CURLAUTH_NONE;
    // A proxy refused the tunnel or could not be connected to. One that listens on the same port as the server cannot
    // be told from it.
    bool failedAtProxy = false;
};

// Runs one request at a time on the thread that polls it, and keeps connections for the next request.
// It belongs to one thread at a time; other threads reach it only through the stop token given to poll().
class CurlTransfer {
public:
    enum class State { Running, Finished, Cancelled };

    CurlTransfer();
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    // Drops the previous request and readies this one; nothing is sent before poll(). False for a URL that is not http
    // or https, a method that is no token, or a failure to set libcurl up.
    [[nodiscard]] bool start(CurlRequest request);

    // Does the work that is due, waiting up to `limit` for some. May return Running early. A stop, whether it came
    // before the call or comes during it, gives Cancelled at once. Without a request the answer is Finished.
    State poll(std::chrono::milliseconds limit, const std::stop_token& stop);

    // For onBody, when it has no room for more: the rest of the body waits for the next poll(). Without this, one
    // poll() on a fast link may deliver many megabytes.
    void holdBody() { m_bHolding = true; }

    // Drops the request, without waiting for anything. Its head and result stay readable until the next start().
    void close();

    // A redirect that is being followed never counts as complete.
    const HttpResponseHead& head() const { return m_head; }
    // Meaningful once poll() has answered Finished.
    const CurlResult& result() const { return m_result; }

    struct Handles;

private:
    bool setOptions();
    bool advance();
    CURLcode releaseBody();
    void finish(CURLcode code);
    static size_t onHeaderLine(char* data, size_t size, size_t count, void* self);
    static size_t onBodyPiece(char* data, size_t size, size_t count, void* self);

    std::unique_ptr<Handles> m_handles;
    CurlRequest m_request;
    HttpResponseHead m_head;
    CurlResult m_result;
    bool m_bRunning = false;
    bool m_bHolding = false;
    bool m_bReceived = false;  // something arrived during this poll
};

// The system cannot interrupt a name look-up, so a request that is closed during one leaves libcurl's look-up thread
// behind. This joins those threads. Call it before the module may be unloaded, when no transfer runs any more.
void joinAbandonedLookups();

}  // namespace platform
