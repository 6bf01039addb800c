#pragma once

#include <condition_variable>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "host/journal.h"

namespace httplib {
class Server;
class SSLServer;
}  // namespace httplib

namespace host {

// A request that reached the web service. Its key in a journal is the start of its target.
struct WebRequest {
    std::string method;
    std::string target;  // path and query, as sent
    std::map<std::string, std::string> headers;
    std::string body;
    bool overTls = false;

    // In any letter case; empty without one.
    std::string header(const std::string& name) const;
    bool matches(const std::string& key) const { return target.starts_with(key); }
};

// A stalled reply goes on after `WebService::release`.
enum class Fault { None, StallBeforeReply, StallInBody, CutInBody };

struct WebReply {
    int status = 200;
    std::map<std::string, std::string> headers;
    std::string body;
    Fault fault = Fault::None;
};

// The web services on a loopback port of their own. Thread-safe; all of its threads exist once it is constructed.
// A request takes the route with the longest prefix of its target, or gets 404. A reply with status 200 honours a
// byte range. These routes stand from the start:
//
//   kProbe, kAccept, kReject   200
//   kResolve "?id=" ID         200, with Content-Location: kAssets "/" ID
//   kAssets                    200, with thumbnail() as the body
class WebService {
public:
    static constexpr const char* kProbe = "/probe";
    static constexpr const char* kAccept = "/accept";
    static constexpr const char* kReject = "/reject";
    static constexpr const char* kResolve = "/resolve";
    static constexpr const char* kAssets = "/assets";
    static const std::string& thumbnail();

    WebService();
    ~WebService();

    // "http://127.0.0.1:PORT" and then `path`.
    std::string url(const std::string& path = {}) const;

    // Starts a TLS listener on a port of its own, with the same routes and journal, and writes the certificate that
    // vouches for it to `trustFile`. Call it once, before the module runs.
    void serveHttps(const std::string& trustFile);
    // "https://127.0.0.1:PORT" and then `path`, once `serveHttps` has run.
    std::string secureUrl(const std::string& path = {}) const;

    // A handler runs on the service's threads, several at once.
    using Handler = std::function<WebReply(const WebRequest&)>;
    void setHandler(const std::string& prefix, Handler handler);
    void setReply(const std::string& prefix, WebReply reply);
    void setStatus(const std::string& prefix, int status) { setReply(prefix, {.status = status}); }
    // Keeps a route's replies but spoils their delivery.
    void setFault(const std::string& prefix, Fault fault);
    // Ends all stalls, present and future.
    void release();

    Journal<WebRequest> requests{"web request"};

private:
    template <typename Base>
    class Listener;

    Handler handlerFor(const std::string& target) const;
    void stall();

    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    std::map<std::string, Handler> m_routes;  // guarded by m_mutex
    bool m_bReleased = false;                 // guarded by m_mutex
    std::unique_ptr<Listener<httplib::Server>> m_server;
    std::unique_ptr<Listener<httplib::SSLServer>> m_secureServer;
};

// Sends `request` to `url` in place of its target, and returns the status. Returns 0 when there is no answer, and
// without trying when the URL is not one of a loopback service. The scheme may be in any letter case, and the
// certificate of an https service is not checked.
int requestOnLoopback(const std::string& url, const WebRequest& request);

// Withholds secrets.
std::ostream& operator<<(std::ostream& out, const WebRequest& request);

}  // namespace host
