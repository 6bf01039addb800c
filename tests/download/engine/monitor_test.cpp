// What takes time or memory: back-offs, hung connections, a slow disk, refused segments and the thread count.

#include "download/engine/download_fixture.h"
#include "support/eventually.h"

namespace brakk::test {
namespace {

using enum DownloadState;
using namespace std::chrono_literals;

const SegmentContent& asSegment(const void* data) {
    return *static_cast<const SegmentContent*>(data);
}

// Makes the disk as slow as a test likes: the writer stands still after its first segment until `release`.
class HeldWriter {
public:
    explicit HeldWriter(FileDownloadManager& manager)
        : m_observer(manager, DownloadEvent::SEGMENT_WRITTEN, [this](const void* data) {
              m_bReleased.wait(false);
              m_written.emplace_back(asSegment(data).bytes, asSegment(data).size);
              return 0;
          }) {}
    ~HeldWriter() { release(); }

    void release() {
        m_bReleased = true;
        m_bReleased.notify_all();
    }
    // Once the download has ended.
    const std::vector<std::string>& written() const { return m_written; }

private:
    std::atomic<bool> m_bReleased = false;
    std::vector<std::string> m_written;
    FunctionObserver m_observer;
};

TEST_F(DownloadTest, BacksOffTwiceAndThenPauses) {
    for (const int refusals : {3, 2}) {
        const FileServer server(noise(100), [refusals](Exchange& exchange) {
            if (exchange.fetch < refusals) {
                exchange.answerWith(503);
            }
        });
        DLEParams params = paramsFor(server.url());
        params.preference.singleStream = true;
        FileDownloadManager manager({.tick = 100us});
        ASSERT_TRUE(begin(manager, params));

        EXPECT_EQ(awaitEnd(manager), refusals == 3 ? PAUSED : COMPLETED);
        EXPECT_EQ(server.fetchCount(), 3);
    }
}

TEST_F(DownloadTest, TheInactivityLimitBoundsABackOff) {
    const FileServer server(noise(100), [](Exchange& exchange) {
        if (exchange.fetch == 0) {
            exchange.answerWith(503);
            exchange.headers["Retry-After"] = "9999";
        }
    });
    DLEParams params = paramsFor(server.url());
    params.preference = {.singleStream = true, .maxRetryAfter = 9999};
    FileDownloadManager manager({.inactivity = 50ms});
    ASSERT_TRUE(begin(manager, params));

    EXPECT_EQ(awaitEnd(manager), COMPLETED);
}

TEST_F(DownloadTest, ASilentServerTimesTheHeadOut) {
    const support::RawServer server([](const auto&, auto& connection) { connection.stall(); });
    FileDownloadManager manager({.inactivity = 50ms});

    EXPECT_FALSE(begin(manager, paramsFor(server.url("/a.bin"))));

    EXPECT_EQ(manager.data().status().error().errorCode, kErrorConnection);
    EXPECT_EQ(manager.data().status().error().statusCode, ETIMEDOUT);
}

// A stream has no monitor to find it hung: its own silence ends it, and it starts again from the beginning.
TEST_F(DownloadTest, ASilentStreamTimesOutAndIsFetchedAgain) {
    for (const bool headFirst : {false, true}) {
        const FileServer server(noise(3000), [headFirst](Exchange& exchange) {
            if (exchange.fetch == 0) {
                exchange.sendHead = headFirst;
                exchange.body = exchange.body.substr(0, 1000);
                exchange.stallAfterwards = true;
            }
        });
        DLEParams params = paramsFor(server.url());
        params.preference.singleStream = true;
        std::remove(inFolder(kFinalName).c_str());
        FileDownloadManager manager({.inactivity = 1s});
        ASSERT_TRUE(begin(manager, params));

        EXPECT_EQ(awaitEnd(manager), COMPLETED) << headFirst;
        EXPECT_TRUE(holdsOnly(server.content())) << headFirst;
        EXPECT_EQ(server.fetchCount(), 2) << headFirst;
    }
}

TEST_F(DownloadTest, AProbeThatTimesOutIsSentAgain) {
    std::atomic<int> probes = 0;
    const FileServer server(noise(100), [&](Exchange& exchange) {
        if (exchange.isProbe() && probes++ == 0) {
            exchange.sendHead = false;
            exchange.stallAfterwards = true;
        }
    });
    FileDownloadManager manager({.inactivity = 1s});
    ASSERT_TRUE(begin(manager, paramsFor(server.url())));

    EXPECT_EQ(awaitEnd(manager), COMPLETED);
    EXPECT_FALSE(server.fetchedRanges().empty());
}

TEST_F(DownloadTest, AHungConnectionIsCancelledAndGoesOnWhereItWas) {
    const FileServer server(noise(kSegment), [](Exchange& exchange) {
        if (exchange.isFetch() && exchange.range->start == 0) {
            exchange.body = exchange.body.substr(0, 1000);
            exchange.stallAfterwards = true;
        }
    });
    FileDownloadManager manager({.inactivity = 1s, .tick = 1ms});
    ASSERT_TRUE(begin(manager, paramsFor(server.url())));

    EXPECT_EQ(awaitEnd(manager), COMPLETED);
    EXPECT_TRUE(holdsOnly(server.content()));
    EXPECT_EQ(server.fetchedRanges().back(), (ByteRange{1000, kSegment - 1000}));
}

TEST_F(DownloadTest, TooManyDeadConnectionsPauseTheDownload) {
    const FileServer server(noise(15 * kSegment), [](Exchange& exchange) {
        exchange.sendHead = !exchange.isFetch();
        exchange.stallAfterwards = exchange.isFetch();
    });
    DLEParams params = paramsFor(server.url());
    params.preference.threadCount = 15;
    params.adaptiveThreads = false;
    FileDownloadManager manager({.inactivity = 1s, .tick = 1ms});
    ASSERT_TRUE(begin(manager, params));

    EXPECT_EQ(awaitEnd(manager), PAUSED);
    EXPECT_EQ(manager.data().status().error().errorCode, kErrorConnection);
    EXPECT_TRUE(manager.data().status().error().errorMessage.starts_with("Dead connections maximum limit"));
}

TEST_F(DownloadTest, ReadersWaitForASlowDisk) {
    constexpr EngineLimits kLimits{.bufferBytes = 8 * kSegment, .singleStreamBufferBytes = 3 * kSegment};
    const FileServer server(noise(40 * kSegment));
    for (const bool singleStream : {false, true}) {
        const std::size_t limit = singleStream ? kLimits.singleStreamBufferBytes : kLimits.bufferBytes;
        DLEParams params = paramsFor(server.url());
        params.preference.singleStream = singleStream;
        std::remove(inFolder(kFinalName).c_str());
        FileDownloadManager manager(kLimits);
        HeldWriter writer(manager);
        ASSERT_TRUE(begin(manager, params));

        ASSERT_TRUE(support::eventually([&] { return manager.data().activity().bytesReceived() >= limit; }));
        EXPECT_EQ(manager.waitUntilEnded(100ms), RUNNING);
        EXPECT_EQ(manager.data().buffers().bytesHeld(), limit);

        writer.release();
        EXPECT_EQ(awaitEnd(manager), COMPLETED);
        EXPECT_TRUE(holdsOnly(server.content()));
    }
}

TEST_F(DownloadTest, AStreamThatStartsOverLeavesQueuedWritesAloneAndCutsTheFile) {
    const std::string longer = noise(6 * kSegment, 2);
    const FileServer server(noise(kSegment + 10), [&](Exchange& exchange) {
        if (exchange.fetch == 0) {
            exchange.answerWith(200, longer);
            exchange.body = exchange.body.substr(0, 3 * kSegment + 5);
        }
    });
    DLEParams params = paramsFor(server.url());
    params.preference.singleStream = true;
    FileDownloadManager manager;
    HeldWriter writer(manager);
    ASSERT_TRUE(begin(manager, params));

    // Of three segments from the first attempt and two from the second, the writer has taken one.
    ASSERT_TRUE(support::eventually(
        [&] { return manager.data().getJobPoolContainer().getJobCount(JobKind::SERIALIZATION_JOB) == 4; }));
    EXPECT_EQ(manager.data().status().state(), RUNNING);
    writer.release();

    ASSERT_EQ(awaitEnd(manager), COMPLETED);
    EXPECT_TRUE(holdsOnly(server.content()));
    EXPECT_EQ(manager.data().status().progress().downloadedBytes, server.content().size());
    ASSERT_EQ(writer.written().size(), 5U);
    for (std::size_t index = 0; index < 3; ++index) {
        EXPECT_TRUE(writer.written()[index] == longer.substr(index * kSegment, kSegment)) << index;
    }
}

TEST_F(DownloadTest, ASegmentThatAnObserverRefusesIsFetchedAgainTenTimesAtMost) {
    for (const DownloadEvent event : {DownloadEvent::SEGMENT_DOWNLOADED, DownloadEvent::SEGMENT_WRITTEN}) {
        for (const int refusals : {10, 1000000}) {
            const FileServer server(noise(3 * kSegment));
            std::remove(inFolder(kFinalName).c_str());
            FileDownloadManager manager(kQuickTicks);
            int refused = 0;
            const FunctionObserver observer(manager, event, [&](const void* data) {
                return asSegment(data).index == 1 && refused++ < refusals ? 1 : 0;
            });
            ASSERT_TRUE(begin(manager, paramsFor(server.url())));

            if (refusals == 10) {
                EXPECT_EQ(awaitEnd(manager), COMPLETED);
                EXPECT_TRUE(holdsOnly(server.content()));
                EXPECT_EQ(server.fetchCount(), 13);
            } else {
                EXPECT_EQ(awaitEnd(manager), FAILED);
                EXPECT_EQ(manager.data().status().error().errorCode, kErrorSegmentValidation);
                manager.stop();
            }
        }
    }
}

// With no throughput at all the controller rests, probes downwards, and keeps on since that costs nothing.
TEST_F(DownloadTest, StartsWithHalfTheThreadsAndDropsThoseThatDoNotPay) {
    std::atomic<bool> silent = true;
    const FileServer server(noise(10 * kSegment), [&](Exchange& exchange) {
        if (exchange.isFetch()) {
            EXPECT_TRUE(support::eventually([&] { return !silent; }));
        }
    });
    DLEParams params = paramsFor(server.url());
    params.preference.threadCount = 5;
    FileDownloadManager manager({.tick = 200us});
    std::vector<std::uint32_t> counts;
    const FunctionObserver observer(manager, DownloadEvent::QUEUE_STATISTICS, [&](const void* data) {
        const std::uint32_t active = static_cast<const QueueStatistics*>(data)->activeThreads;
        if (silent && (counts.empty() || counts.back() != active)) {
            counts.push_back(active);
            silent = active > 1;
        }
        return 0;
    });
    ASSERT_TRUE(begin(manager, params));

    EXPECT_EQ(awaitEnd(manager), COMPLETED);
    EXPECT_TRUE(holdsOnly(server.content()));
    EXPECT_EQ(counts, (std::vector<std::uint32_t>{3, 2, 1}));
}

}  // namespace
}  // namespace brakk::test
