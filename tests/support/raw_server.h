// A loopback server on plain sockets, for tests that need a peer to misbehave.
//
// The handler runs once for each request, on a thread of that connection, so several may run at once. It may write any
// bytes or none. When it returns the connection is closed, unless it called keepAlive(). Declare whatever it captures
// before the server, whose destructor closes all connections and joins the handlers.
#pragma once

#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace support {

using RawHeaders = std::vector<std::pair<std::string, std::string>>;

struct RawRequest {
    size_t index = 0;  // how many requests the server had seen before this one
    std::string method;
    std::string target;
    RawHeaders headers;
    std::string head;  // the request line and the header lines, byte for byte
    std::string body;  // as long as Content-Length said

    // The name matches in any letter case.
    std::optional<std::string> header(std::string_view name) const;
};

// A status line and header lines, with the empty line that ends them.
std::string rawHead(int status, const RawHeaders& headers = {});

class RawConnection {
public:
    explicit RawConnection(int socket) : m_socket(socket) {}

    // False once the peer has gone or the server stops.
    bool write(std::string_view bytes) const;
    // A well-formed response. It gets a Content-Length and, without keepAlive(), "Connection: close".
    bool respond(int status, std::string_view body = {}, RawHeaders headers = {}) const;
    // Sends nothing until the peer hangs up or the server stops.
    void stall() const;
    // Makes the coming close a reset, which may discard what the peer has not read yet.
    void reset() const;
    // Waits for another request on this connection when the handler returns.
    void keepAlive() { m_bKeepAlive = true; }

private:
    friend class RawServer;

    std::optional<RawRequest> readRequest();
    bool receiveMore();

    int m_socket;
    std::string m_received;
    bool m_bKeepAlive = false;
};

class RawServer {
public:
    using Handler = std::function<void(const RawRequest&, RawConnection&)>;

    explicit RawServer(Handler handler);
    ~RawServer();
    RawServer(const RawServer&) = delete;
    RawServer& operator=(const RawServer&) = delete;

    int port() const { return m_port; }
    // "http://127.0.0.1:<port>" and the path.
    std::string url(std::string_view path = {}) const;
    // A request is recorded before its handler runs.
    std::vector<RawRequest> requests() const;
    size_t requestCount() const;

private:
    struct Client {
        int socket;  // -1 once it is closed
        std::thread thread;
    };

    void acceptClients();
    void serve(Client& client);

    Handler m_handler;
    int m_port = 0;
    int m_listener;
    mutable std::mutex m_mutex;
    std::list<Client> m_clients;         // guarded by m_mutex
    std::vector<RawRequest> m_requests;  // guarded by m_mutex
    std::thread m_acceptor;
};

// A loopback port that refuses connections, and that nobody else can take while the object lives.
class ClosedPort {
public:
    ClosedPort();
    ~ClosedPort();
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;

    int port() const { return m_port; }
    std::string url(std::string_view path = {}) const;

private:
    int m_port = 0;
    int m_socket;
};

}  // namespace support
