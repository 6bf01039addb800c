/*
 * Checks lookup failures and a lookup that hangs, by replacing getaddrinfo. Names under .invalid
 * fail here, slow.invalid first blocks until a test lets it go, and other names reach the C
 * library. Two atomics link the test with the lookup threads: one counts blocked lookups, the
 * other releases them.
 */
#include <dlfcn.h>
#include <netdb.h>

#include <atomic>
#include <future>

#include "platform/curl.h"
#include "utils/http/http_test.h"

namespace {

std::atomic<int> slowLookupsRunning = 0;
std::atomic<bool> slowLookupsMayEnd = false;

}  // namespace

// Takes the system's place for libcurl, so that no question about a made-up name leaves the machine.
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name): the C library's own names are reserved
extern "C" [[gnu::visibility("default")]] int getaddrinfo(const char* name, const char* service, const addrinfo* hints,
                                                          addrinfo** result) {
    const std::string_view host = name != nullptr ? name : "";
    if (host == "slow.invalid") {
        ++slowLookupsRunning;
        slowLookupsMayEnd.wait(false);
        --slowLookupsRunning;
    }
    if (host.ends_with(".invalid")) {
        return EAI_NONAME;
    }
    // RTLD_NEXT finds the definition after this one; a plain call would come back here without
    // end.
    return reinterpret_cast<decltype(&getaddrinfo)>(dlsym(RTLD_NEXT, "getaddrinfo"))(name, service, hints, result);
}

namespace TavikUtils {
namespace {

TEST_F(HttpTest, UnknownHostOrProxyIsALookupError) {
    EXPECT_EQ(send(get("http://unknown.invalid/")), 66);
    EXPECT_EQ(connector.getExtendedCode() & 0xffffffff, 12u);

    setenv("http_proxy", "http://proxy.invalid:3128", 1);
    EXPECT_EQ(send(get("http://127.0.0.1/")), 66);
}

TEST_F(HttpTest, StuckLookupDelaysNeitherCancelNorTimeOutAndIsJoinedLater) {
    slowLookupsMayEnd = false;
    std::stop_source stop;
    auto blocked = std::async(std::launch::async, [&] { return send(get("http://slow.invalid/"), stop.get_token()); });
    // Waits until the lookup hangs, so that the stop meets it there and not before it starts.
    EXPECT_TRUE(support::eventually([] { return slowLookupsRunning == 1; }));

    stop.request_stop();
    EXPECT_EQ(blocked.get(), 5);
    EXPECT_EQ(send({.url = "http://slow.invalid/", .method = "GET", .timeout = 1}), 2);

    auto joined = std::async(std::launch::async, [] {
        platform::joinAbandonedLookups();
        return slowLookupsRunning.load();
    });
    // The join must still be waiting, since no lookup has been released.
    EXPECT_EQ(joined.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    // The value must change before the notification, or a woken thread would see false and sleep
    // on.
    slowLookupsMayEnd = true;
    slowLookupsMayEnd.notify_all();
    EXPECT_EQ(joined.get(), 0);
}

}  // namespace
}  // namespace TavikUtils
