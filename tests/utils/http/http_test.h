/*
 * Provides the fixture for the HTTP tests: a connector, the logger it reports to, and the headers
 * and body that send() fills. The constructor clears proxy and certificate settings from the
 * environment, so a test must set its own afterwards. Headers and body survive from one send() to
 * the next within a test.
 */
#pragma once

#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>

#include <gmock/gmock.h>

#include "support/eventually.h"
#include "support/raw_server.h"
#include "utils/http/http_connector.h"
#include "utils/logging/logger.h"

namespace TavikUtils {

// Longer than any test may run, so that only an answer or a cancel can end the wait.
inline constexpr int kNeverTimesOut = 3600;

class RecordingLogger : public tavik::Logger {
public:
    RecordingLogger() : Logger("") {}

    [[gnu::format(printf, 5, 0)]] void logit(tavik::Log_Level level, const char* /*context1*/, const char* component,
                                             const char* format, va_list arguments) override {
        // Longer texts are cut to 255 characters.
        std::array<char, 256> text{};
        std::vsnprintf(text.data(), text.size(), format, arguments);
        // Runs before the lock is taken and the line stored, so the callback may call lines() but
        // will not find this line yet.
        if (onLine) {
            onLine(text.data());
        }
        const std::scoped_lock lock(m_mutex);
        m_lines.push_back(std::to_string(level) + ' ' + component + ": " + text.data());
    }

    std::vector<std::string> lines() {
        const std::scoped_lock lock(m_mutex);
        return m_lines;
    }

    std::function<void(std::string_view)> onLine;

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// A connector that no setting of the machine affects.
class HttpTest : public testing::Test {
protected:
    HttpTest() {
        for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy",
                                 "NO_PROXY", "SSL_CERT_FILE"}) {
            unsetenv(name);
        }
        connector.setLogger(&logger);
    }

    static HTTPRequest get(const std::string& url) { return {.url = url, .method = "GET", .timeout = kNeverTimesOut}; }
    static void answerOk(const support::RawRequest& /*request*/, support::RawConnection& peer) {
        peer.respond(200, "ok");
    }
    static void neverAnswer(const support::RawRequest& /*request*/, support::RawConnection& peer) { peer.stall(); }

    int send(const HTTPRequest& request, const std::stop_token& stop = {}) {
        return connector.sendHTTPRequest(request, &headers, body, stop);
    }

    // Declared before the connector, so that it is destroyed after it and the connector's pointer
    // stays valid.
    RecordingLogger logger;
    HTTPConnector connector;
    HTTPHeaderMap headers;
    std::string body;
};

}  // namespace TavikUtils
