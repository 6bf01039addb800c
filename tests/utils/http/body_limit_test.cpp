/*
 * Checks that the connector stops reading a reply, and stops inflating one, once it passes a size
 * limit. One test sets the limit to 1000 bytes and probes both sides of it with plain, gzip and
 * error replies. The other uses replies of 256 MiB and compares the peak memory of the process
 * before and after. The helpers make and send these bodies piecewise, because the server runs in
 * the same process and its memory would count too.
 */
#include <sys/resource.h>

#include <zlib.h>

#include "support/scoped_env.h"
#include "utils/http/http_test.h"

namespace TavikUtils {
namespace {

using support::RawConnection;
using support::RawRequest;
using support::RawServer;

constexpr std::size_t kMiB = 1024 * 1024;
constexpr const char* kLimitVariable = "HOME_PANEL_HTTP_BODY_LIMIT";

// The gzip form of `size` zero bytes, made without holding them.
std::string GzippedZeros(std::size_t size) {
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY), Z_OK);
    const std::vector<Bytef> zeros(kMiB);
    std::vector<Bytef> piece(64 * 1024);
    std::string gzip;
    for (std::size_t left = size;;) {
        const std::size_t now = std::min(left, zeros.size());
        left -= now;
        stream.next_in = const_cast<Bytef*>(zeros.data());
        stream.avail_in = static_cast<uInt>(now);
        // A full output buffer may mean that more output is waiting, so deflate runs again until
        // it leaves room.
        do {
            stream.next_out = piece.data();
            stream.avail_out = static_cast<uInt>(piece.size());
            // The last round must pass Z_FINISH, which writes the gzip trailer. For a size of 1001
            // the first round is also the last: now is 1001 and left is 0.
            deflate(&stream, left == 0 ? Z_FINISH : Z_NO_FLUSH);
            gzip.append(reinterpret_cast<const char*>(piece.data()), piece.size() - stream.avail_out);
        } while (stream.avail_out == 0);
        if (left == 0) {
            deflateEnd(&stream);
            return gzip;
        }
    }
}

// Sends `size` zero bytes in pieces, as a body of that length, unless the client hangs up first.
void SendZeros(RawConnection& peer, std::size_t size, const support::RawHeaders& fields = {}) {
    support::RawHeaders head = fields;
    head.emplace_back("Content-Length", std::to_string(size));
    if (!peer.write(support::rawHead(200, head))) {
        return;
    }
    const std::string zeros(kMiB, '\0');
    for (std::size_t left = size; left > 0;) {
        const std::size_t now = std::min(left, zeros.size());
        if (!peer.write(std::string_view(zeros).substr(0, now))) {
            return;
        }
        left -= now;
    }
}

long PeakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // This is the highest value so far and never falls, so only growth over a baseline can be
    // measured. Linux counts it in KiB.
    return usage.ru_maxrss;
}

TEST_F(HttpTest, BodiesAndWhatTheyInflateToStopAtTheBound) {
    const support::ScopedEnv limit(kLimitVariable, "1000");
    const std::string gzip1000 = GzippedZeros(1000);
    const std::string gzip1001 = GzippedZeros(1001);
    const struct {
        const char* situation;
        std::function<void(RawConnection&)> answer;
        int result;
        std::optional<std::size_t> size;  // of the body that the caller gets; none when it stays as it was
    } cases[] = {
        {"a body of the bound", [](RawConnection& peer) { SendZeros(peer, 1000); }, 0, 1000},
        {"a byte more", [](RawConnection& peer) { SendZeros(peer, 1001); }, 6, std::nullopt},
        {"a long body", [](RawConnection& peer) { SendZeros(peer, 64 * kMiB); }, 6, std::nullopt},
        {"gzip of the bound",
         [&](RawConnection& peer) {
             peer.respond(200, gzip1000, {{"Content-Encoding", "gzip"}});
         },
         0, 1000},
        {"gzip of a byte more, which stays compressed",
         [&](RawConnection& peer) {
             // The few compressed bytes are within the bound, so the caller gets them as they
             // came, although the result is 6.
             peer.respond(200, gzip1001, {{"Content-Encoding", "gzip"}});
         },
         6, gzip1001.size()},
        {"an error page of a byte more", [](RawConnection& peer) { peer.respond(404, std::string(1001, 'x')); }, 6,
         std::nullopt},
    };
    // In the last row the bound outranks the status: the result is 6, not 404.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.situation);
        const RawServer server([&](const RawRequest&, RawConnection& peer) { row.answer(peer); });
        body = "untouched";
        headers.clear();
        EXPECT_EQ(send(get(server.url())), row.result);
        // Both sides become text: a body of 1000 bytes compares as "1000", and one that was never
        // assigned as "untouched".
        EXPECT_EQ(body == "untouched" ? body : std::to_string(body.size()),
                  row.size ? std::to_string(*row.size) : "untouched");
    }
    // The three are the byte more, the long body and the error page; only gzip1001 is stopped
    // while inflating.
    EXPECT_THAT(logger.lines(), testing::Contains("50 HTTPConnector: Response body exceeds 1000 bytes").Times(3));
    EXPECT_THAT(logger.lines(), testing::Contains("50 HTTPConnector: Inflated body exceeds 1000 bytes").Times(1));
}

TEST_F(HttpTest, NeitherABombNorAFloodFillsTheMemory) {
    constexpr std::size_t kHuge = 256 * kMiB;
    const std::string bomb = GzippedZeros(kHuge);
    const RawServer server([&](const RawRequest& request, RawConnection& peer) {
        if (request.target == "/bomb") {
            peer.respond(200, bomb, {{"Content-Encoding", "gzip"}});
        } else {
            SendZeros(peer, kHuge);
        }
    });
    // Taken after the bomb is built, so that building it does not count.
    const long before = PeakKiB();
    EXPECT_EQ(send(get(server.url("/bomb"))), 6);
    EXPECT_EQ(send(get(server.url("/flood"))), 6);
    // A body read whole would take all of kHuge, and under the thread sanitizer as much again in shadow. That sanitizer
    // also keeps a history of each thread's accesses, which on a crowded processor grows by more than 128 MiB here.
#ifdef __SANITIZE_THREAD__
    constexpr std::size_t kBound = kHuge;
#else
    // Half of 256 MiB is 131072 KiB, well below what holding either body whole would add.
    constexpr std::size_t kBound = kHuge / 2;
#endif
    EXPECT_LT(PeakKiB() - before, static_cast<long>(kBound / 1024));
}

}  // namespace
}  // namespace TavikUtils
