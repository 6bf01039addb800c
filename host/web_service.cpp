#include "host/web_service.h"

#include <strings.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <utility>

#include <httplib.h>

#include "host/secrets.h"
#include "host/tls_identity.h"

namespace host {
namespace {

constexpr const char* kAddress = "127.0.0.1";
constexpr std::string_view kOrigin = "http://127.0.0.1:";
constexpr std::string_view kSecureOrigin = "https://127.0.0.1:";
constexpr size_t kConnectionThreads = 16;
constexpr int kOk = 200;
constexpr int kPartialContent = 206;
constexpr int kNotFound = 404;
constexpr int kRangeNotSatisfiable = 416;

WebReply resolveAsset(const WebRequest& request) {
    const std::string id = request.target.substr(request.target.find('=') + 1);
    return {.headers = {{"Content-Location", std::string(WebService::kAssets) + '/' + id}}};
}

// Cuts a whole reply down to the first byte range asked for. A negative position is one that was left out.
void applyRange(const httplib::Ranges& ranges, WebReply& reply) {
    if (ranges.empty() || reply.status != kOk) {
        return;
    }
    const auto size = static_cast<ssize_t>(reply.body.size());
    const auto [from, to] = ranges.front();
    const ssize_t first = from < 0 ? std::max<ssize_t>(size - to, 0) : from;
    const ssize_t last = from < 0 || to < 0 ? size - 1 : std::min(to, size - 1);
    const bool bSatisfiable = first <= last;
    const std::string span = bSatisfiable ? std::to_string(first) + '-' + std::to_string(last) : "*";
    reply.status = bSatisfiable ? kPartialContent : kRangeNotSatisfiable;
    reply.headers["Content-Range"] = "bytes " + span + '/' + std::to_string(size);
    reply.body = bSatisfiable ? reply.body.substr(first, last - first + 1) : "";
}

}  // namespace

template <typename Base>
class WebService::Listener : private Base {
public:
    template <typename... Arguments>
    explicit Listener(WebService& service, Arguments... arguments) : Base(arguments...), m_service(service) {
        const auto serveAny = [this](const httplib::Request& in, httplib::Response& out) { serve(in, out); };
        this->Post(".*", serveAny).Put(".*", serveAny).Patch(".*", serveAny).Delete(".*", serveAny).Get(".*", serveAny);
        // Left to itself, the library waits for the body of a POST that announces none.
        this->set_pre_routing_handler([this](const httplib::Request& in, httplib::Response& out) {
            if (in.has_header("Content-Length") || in.has_header("Transfer-Encoding")) {
                return Base::HandlerResponse::Unhandled;
            }
            serve(in, out);
            return Base::HandlerResponse::Handled;
        });
        this->set_socket_options([](socket_t) {});  // the default would share the port with other processes
        this->set_keep_alive_max_count(1);
        this->set_keep_alive_timeout(kWaitLimit.count());
        this->set_read_timeout(kWaitLimit);
        this->set_tcp_nodelay(true);

        m_port = this->bind_to_any_port(kAddress);
        if (!this->is_valid() || m_port < 0 || ::listen(this->svr_sock_, SOMAXCONN) != 0) {
            throw std::runtime_error("cannot listen on the loopback interface");
        }
        // takes ownership
        this->new_task_queue = [pool = new httplib::ThreadPool(kConnectionThreads)] { return pool; };
        m_thread = std::thread([this] { this->listen_after_bind(); });
    }

    // Unlike `stop`, this also works before the thread has begun to accept, and leaves closing the socket to it.
    ~Listener() override {
        ::shutdown(this->svr_sock_, SHUT_RDWR);
        m_thread.join();
    }

    int port() const { return m_port; }

private:
    void serve(const httplib::Request& in, httplib::Response& out) {
        const WebRequest request{in.method,
                                 in.target,
                                 {in.headers.begin(), in.headers.end()},
                                 in.body,
                                 std::is_same_v<Base, httplib::SSLServer>};
        const WebService::Handler handler = m_service.handlerFor(request.target);
        m_service.requests.add(request);
        WebReply reply = handler(request);
        // The library would apply the ranges too, without regard to the status or the size of the body.
        applyRange(std::exchange(const_cast<httplib::Request&>(in).ranges, {}), reply);

        if (reply.fault == Fault::StallBeforeReply) {
            m_service.stall();
        }
        out.status = reply.status;
        out.headers.insert(reply.headers.begin(), reply.headers.end());
        if (!reply.body.empty()) {
            out.set_content_provider(reply.body.size(), "application/octet-stream",
                                     [this, reply](size_t, size_t, auto& sink) { return writeBody(reply, sink); });
        }
    }

    bool writeBody(const WebReply& reply, httplib::DataSink& sink) {
        const size_t half = reply.body.size() / 2;
        sink.write(reply.body.data(), half);
        if (reply.fault == Fault::StallInBody) {
            m_service.stall();
        }
        return reply.fault != Fault::CutInBody && sink.write(reply.body.data() + half, reply.body.size() - half);
    }

    WebService& m_service;
    int m_port = 0;
    std::thread m_thread;
};

std::string WebRequest::header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (strcasecmp(key.c_str(), name.c_str()) == 0) {
            return value;
        }
    }
    return {};
}

const std::string& WebService::thumbnail() {
    // A portable grey map of diagonal stripes. Never destroyed: the service may still send it as the process ends.
    static const std::string* const kImage = [] {
        constexpr int kSide = 104;
        auto* const image = new std::string("P5 104 104 255\n");
        for (int pixel = 0; pixel < kSide * kSide; ++pixel) {
            *image += static_cast<char>(pixel / kSide + pixel % kSide);
        }
        return image;
    }();
    return *kImage;
}

WebService::WebService() {
    setStatus("", kNotFound);
    setReply(kProbe, {.body = "reachable"});
    setReply(kAccept, {.body = "{}"});
    setReply(kReject, {.body = "{}"});
    setHandler(kResolve, resolveAsset);
    setReply(kAssets, {.headers = {{"Accept-Ranges", "bytes"}, {"ETag", "\"thumbnail\""}}, .body = thumbnail()});
    m_server = std::make_unique<Listener<httplib::Server>>(*this);
}

WebService::~WebService() {
    release();
}

std::string WebService::url(const std::string& path) const {
    return std::string(kOrigin) + std::to_string(m_server->port()) + path;
}

void WebService::serveHttps(const std::string& trustFile) {
    const TlsIdentity identity;
    std::ofstream(trustFile) << identity.rootPem();
    m_secureServer = std::make_unique<Listener<httplib::SSLServer>>(*this, identity.certificate(), identity.key());
}

std::string WebService::secureUrl(const std::string& path) const {
    return std::string(kSecureOrigin) + std::to_string(m_secureServer->port()) + path;
}

void WebService::setHandler(const std::string& prefix, Handler handler) {
    const std::scoped_lock lock(m_mutex);
    m_routes[prefix] = std::move(handler);
}

void WebService::setReply(const std::string& prefix, WebReply reply) {
    setHandler(prefix, [reply = std::move(reply)](const WebRequest&) { return reply; });
}

void WebService::setFault(const std::string& prefix, Fault fault) {
    setHandler(prefix, [handler = handlerFor(prefix), fault](const WebRequest& request) {
        WebReply reply = handler(request);
        reply.fault = fault;
        return reply;
    });
}

// A prefix sorts before its extensions, so the last one that fits is the longest. The empty one always fits.
WebService::Handler WebService::handlerFor(const std::string& target) const {
    const std::scoped_lock lock(m_mutex);
    const auto fits = [&](const auto& route) { return target.starts_with(route.first); };
    return std::find_if(m_routes.rbegin(), m_routes.rend(), fits)->second;
}

void WebService::release() {
    const std::scoped_lock lock(m_mutex);
    m_bReleased = true;
    m_released.notify_all();
}

void WebService::stall() {
    std::unique_lock lock(m_mutex);
    m_released.wait(lock, [this] { return m_bReleased; });
}

int requestOnLoopback(const std::string& url, const WebRequest& request) {
    const auto startsWith = [&url](std::string_view origin) {
        return url.size() >= origin.size() && strncasecmp(url.c_str(), origin.data(), origin.size()) == 0;
    };
    const bool bSecure = startsWith(kSecureOrigin);
    if (!bSecure && !startsWith(kOrigin)) {
        return 0;
    }
    const size_t port = bSecure ? kSecureOrigin.size() : kOrigin.size();
    httplib::Client client(std::string(bSecure ? "https://" : "http://") + kAddress + ':' +
                           std::to_string(std::atoi(url.c_str() + port)));
    client.enable_server_certificate_verification(false);
    client.set_url_encode(false);
    client.set_read_timeout(kWaitLimit);

    const size_t path = url.find('/', port);
    httplib::Request out;
    out.method = request.method;
    out.path = path == std::string::npos ? "/" : url.substr(path);
    out.headers.insert(request.headers.begin(), request.headers.end());
    out.body = request.body;
    const httplib::Result result = client.send(out);
    return result ? result->status : 0;
}

std::ostream& operator<<(std::ostream& out, const WebRequest& request) {
    return out << request.method << ' ' << printable(request.target) << ' ' << printable(request.body);
}

}  // namespace host

// The HTTP library is built without the thread sanitizer, which therefore cannot see the guard of the static set of
// methods in its request parser, and takes the first use on two threads for a race. This silences only calls that
// the library itself makes into the C library. The handlers above are still checked, and the module does not link it.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the sanitizer's name
extern "C" [[gnu::visibility("default")]] const char* __tsan_default_suppressions() {
    return "called_from_lib:libcpp-httplib.so\n";
}
