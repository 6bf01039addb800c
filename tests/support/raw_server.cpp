/*
 * Serves HTTP/1.1 on a loopback port with one acceptor thread and a thread for each connection. A
 * connection's thread reads a request, records it, runs the handler and goes on only if the
 * handler asked to keep the connection. These threads share the client list and the recorded
 * requests under m_mutex. The destructor ends the acceptor before the clients, so that no client
 * is added while it joins them.
 */
#include "support/raw_server.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <sstream>
#include <system_error>

namespace support {
namespace {

constexpr std::string_view kEndOfHead = "\r\n\r\n";

// Port 0 lets the kernel choose, and getsockname tells which port it took. The socket does not
// listen yet.
int bindToFreePort(int& port) {
    const int descriptor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    auto* const generic = reinterpret_cast<sockaddr*>(&address);
    socklen_t size = sizeof address;
    if (bind(descriptor, generic, size) != 0 || getsockname(descriptor, generic, &size) != 0) {
        throw std::system_error(errno, std::generic_category(), "cannot bind a loopback port");
    }
    port = ntohs(address.sin_port);
    return descriptor;
}

std::string loopbackUrl(int port, std::string_view path) {
    return "http://127.0.0.1:" + std::to_string(port) + std::string(path);
}

RawRequest parseHead(const std::string& head) {
    RawRequest request{.head = head};
    std::istringstream lines(head);
    std::string line;
    lines >> request.method >> request.target;
    std::getline(lines, line);
    while (std::getline(lines, line) && line != "\r") {
        line.pop_back();
        const size_t colon = line.find(':');
        // With an empty value, as in "X-A:", the search finds nothing and min makes value 4, the
        // line's size, so substr gives "" and does not throw.
        const size_t value = std::min(line.find_first_not_of(' ', colon + 1), line.size());
        request.headers.emplace_back(line.substr(0, colon), line.substr(value));
    }
    return request;
}

}  // namespace

std::optional<std::string> RawRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (strcasecmp(key.c_str(), std::string(name).c_str()) == 0) {
            return value;
        }
    }
    return std::nullopt;
}

std::string rawHead(int status, const RawHeaders& headers) {
    std::string head = "HTTP/1.1 " + std::to_string(status) + " Status\r\n";
    for (const auto& [name, value] : headers) {
        head.append(name).append(": ").append(value).append("\r\n");
    }
    return head + "\r\n";
}

bool RawConnection::write(std::string_view bytes) const {
    while (!bytes.empty()) {
        // send may take only part of the bytes. MSG_NOSIGNAL turns a vanished peer into an error
        // instead of a SIGPIPE, which would by default end the test program.
        const ssize_t sent = send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent >= 0) {
            bytes.remove_prefix(sent);
        } else if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

bool RawConnection::respond(int status, std::string_view body, RawHeaders headers) const {
    headers.emplace_back("Content-Length", std::to_string(body.size()));
    // A handler that wants another request must call keepAlive() before this, or the peer is told
    // that the connection closes.
    if (!m_bKeepAlive) {
        headers.emplace_back("Connection", "close");
    }
    return write(rawHead(status, headers)) && write(body);
}

void RawConnection::stall() const {
    // This wait has no time limit; the server's destructor ends it, since its shutdown raises
    // POLLRDHUP too.
    pollfd hangUp{.fd = m_socket, .events = POLLRDHUP};
    TEMP_FAILURE_RETRY(poll(&hangUp, 1, -1));
}

void RawConnection::reset() const {
    const linger none{.l_onoff = 1, .l_linger = 0};
    setsockopt(m_socket, SOL_SOCKET, SO_LINGER, &none, sizeof none);
}

bool RawConnection::receiveMore() {
    std::array<char, 16384> buffer;
    const ssize_t count = TEMP_FAILURE_RETRY(recv(m_socket, buffer.data(), buffer.size(), 0));
    // An error gives -1, which append would take for a huge size.
    m_received.append(buffer.data(), std::max<ssize_t>(count, 0));
    return count > 0;
}

std::optional<RawRequest> RawConnection::readRequest() {
    while (m_received.find(kEndOfHead) == std::string::npos) {
        // A TLS greeting, say, would never end; no method begins with a control character.
        if (!receiveMore() || m_received.front() < ' ') {
            return std::nullopt;
        }
    }
    RawRequest request = parseHead(m_received.substr(0, m_received.find(kEndOfHead) + kEndOfHead.size()));
    const size_t length = std::stoul(request.header("Content-Length").value_or("0"));
    while (m_received.size() < request.head.size() + length) {
        if (!receiveMore()) {
            return std::nullopt;
        }
    }
    request.body = m_received.substr(request.head.size(), length);
    // Bytes beyond this request stay for the next call: with a head of 40 bytes and a body of 5,
    // the next request begins at 45.
    m_received.erase(0, request.head.size() + length);
    return request;
}

// m_port is declared before m_listener, so its initial 0 is in place before bindToFreePort stores
// the real port.
RawServer::RawServer(Handler handler) : m_handler(std::move(handler)), m_listener(bindToFreePort(m_port)) {
    listen(m_listener, SOMAXCONN);
    m_acceptor = std::thread(&RawServer::acceptClients, this);
}

RawServer::~RawServer() {
    shutdown(m_listener, SHUT_RDWR);
    m_acceptor.join();
    close(m_listener);
    {
        // The lock keeps serve() from closing a socket between the read of its number and the
        // shutdown. It must be released before the joins, as serve() needs it to finish.
        const std::scoped_lock lock(m_mutex);
        for (const Client& client : m_clients) {
            shutdown(client.socket, SHUT_RDWR);
        }
    }
    for (Client& client : m_clients) {
        client.thread.join();
    }
}

std::string RawServer::url(std::string_view path) const {
    return loopbackUrl(m_port, path);
}

std::vector<RawRequest> RawServer::requests() const {
    const std::scoped_lock lock(m_mutex);
    return m_requests;
}

size_t RawServer::requestCount() const {
    const std::scoped_lock lock(m_mutex);
    return m_requests.size();
}

void RawServer::acceptClients() {
    while (true) {
        const int socket = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            return;
        }
        const int on = 1;
        setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);

        const std::scoped_lock lock(m_mutex);
        // A client whose socket is -1 has done its last locked step, so the join is short. The
        // list leaves the other clients where they are, which the references held by their threads
        // rely on.
        m_clients.remove_if([](Client& client) {
            if (client.socket < 0) {
                client.thread.join();
            }
            return client.socket < 0;
        });
        Client& client = m_clients.emplace_back(Client{.socket = socket});
        // Still under the lock, so the thread cannot mark itself finished before client.thread is
        // set.
        client.thread = std::thread(&RawServer::serve, this, std::ref(client));
    }
}

void RawServer::serve(Client& client) {
    RawConnection connection(client.socket);
    while (auto request = connection.readRequest()) {
        {
            const std::scoped_lock lock(m_mutex);
            request->index = m_requests.size();
            m_requests.push_back(*request);
        }
        // The lock is free by now, so handlers run side by side and may call requests().
        m_handler(*request, connection);
        if (!std::exchange(connection.m_bKeepAlive, false)) {
            break;
        }
    }
    const std::scoped_lock lock(m_mutex);
    close(std::exchange(client.socket, -1));
}

// Without listen the kernel refuses a connect, while the bind keeps the port taken.
ClosedPort::ClosedPort() : m_socket(bindToFreePort(m_port)) {}

ClosedPort::~ClosedPort() {
    close(m_socket);
}

std::string ClosedPort::url(std::string_view path) const {
    return loopbackUrl(m_port, path);
}

}  // namespace support
