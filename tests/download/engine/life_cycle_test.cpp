// The order of the operations, what each leaves on disk, and that none of them hangs.
#include <filesystem>
#include <future>
#include <latch>
#include <thread>

#include <gmock/gmock.h>

#include "download/engine/download_fixture.h"
#include "support/eventually.h"

namespace brakk::test {
namespace {

using enum DownloadState;
using Names = std::set<std::string>;

// Sends one byte of the body and then holds the connection open. Content-Length still names the
// full length, so the client waits for the rest instead of seeing an end or an error.
void stall(Exchange& exchange) {
    exchange.body = exchange.body.substr(0, 1);
    exchange.stallAfterwards = true;
}

// HEAD and the range probe still get proper answers, so `start` can succeed and the download gets
// stuck once it is running.
void stallOnFetches(Exchange& exchange) {
    if (exchange.isFetch()) {
        stall(exchange);
    }
}

// Not even a status line arrives, so the client is stuck waiting for the answer to begin.
void stallBeforeTheHead(Exchange& exchange) {
    exchange.sendHead = false;
    exchange.stallAfterwards = true;
}

TEST(Library, HandlesAreOpenedAndClosedOnceAndEachOpeningIsLogged) {
    DownloadLibRef* library = nullptr;
    FileDownloader* downloader = nullptr;
    EXPECT_EQ(createFileDownloader(&library, &downloader), DLE_INVALID_PARAM);
    ASSERT_EQ(initLibRef(&library), DLE_OK);
    EXPECT_EQ(initLibRef(&library), DLE_ALREADY_INITIALIZED);
    ASSERT_EQ(createFileDownloader(&library, &downloader), DLE_OK);
    EXPECT_EQ(createFileDownloader(&library, &downloader), DLE_ALREADY_INITIALIZED);
    EXPECT_EQ(closeFileDownloader(&downloader), DLE_OK);
    EXPECT_EQ(closeFileDownloader(&downloader), DLE_INVALID_PARAM);
    EXPECT_EQ(closeLibRef(&library), DLE_OK);
    EXPECT_EQ(closeLibRef(&library), DLE_INVALID_PARAM);
    // A closed handle can be opened again. This second opening gives the log the second start and
    // End that the pattern below looks for.
    ASSERT_EQ(initLibRef(&library), DLE_OK);
    EXPECT_EQ(closeLibRef(&library), DLE_OK);

    const auto folder = std::filesystem::path(logPath()).parent_path();
    EXPECT_THAT(support::readFile(logPath()),
                testing::ContainsRegex("start of Download.*Brakk Version is 3.0.0.5.*End.*start of Download.*End"));
    // Fails just when the log's folder has mode 0777.
    EXPECT_NE(std::filesystem::status(folder).permissions(), std::filesystem::perms::all);
}

TEST_F(DownloadTest, OperationsOutOfOrderAreRefused) {
    const FileServer server(noise(100), stallOnFetches);
    // Declared after the server and so destroyed before it, while the fetch is still stalled.
    FileDownloader downloader;
    DownloadProgress progress;
    ErrorStruct error;

    EXPECT_EQ(downloader.getProgress(progress), DLE_NOTHING_TO_DO);
    EXPECT_EQ(downloader.stop(), DLE_NOT_INITIALIZED);
    EXPECT_EQ(downloader.setPreference({}), DLE_NOT_INITIALIZED);
    EXPECT_EQ(downloader.start(), DLE_NOT_INITIALIZED);
    downloader.getError(error);
    EXPECT_EQ(error.errorMessage, "download yet not initialized");

    ASSERT_EQ(downloader.init(paramsFor(server.url())), DLE_OK);
    EXPECT_EQ(downloader.init(paramsFor(server.url())), DLE_ALREADY_INITIALIZED);
    // Initialized but not started is a state of its own: `stop` now has nothing to do, where
    // before `init` it was refused as not initialized.
    EXPECT_EQ(downloader.stop(), DLE_NOTHING_TO_DO);

    ASSERT_EQ(downloader.start(), DLE_OK);
    // The stalled fetch keeps the download running, so this wait runs out and returns the current
    // state.
    EXPECT_EQ(downloader.waitUntilEnded(std::chrono::milliseconds(1)), RUNNING);
    EXPECT_EQ(downloader.setPreference({}), DLE_RUNNING);
    EXPECT_EQ(downloader.start(), DLE_ALREADY_INITIALIZED);
    downloader.getError(error);
    EXPECT_EQ(error.errorCode, kErrorInvalidRequest);
    EXPECT_THAT(error.errorMessage, testing::StartsWith("download is in running state."));
}

TEST_F(DownloadTest, NeverReplacesAFileAndStartsAgainOnceItIsGone) {
    const FileServer server(noise(2 * kSegment));
    FileDownloadManager manager;
    ASSERT_TRUE(begin(manager, paramsFor(server.url())));
    ASSERT_EQ(awaitEnd(manager), COMPLETED);

    std::filesystem::remove(inFolder(kFinalName));
    ASSERT_EQ(manager.start(), DLE_OK);
    ASSERT_EQ(awaitEnd(manager), COMPLETED);
    EXPECT_TRUE(holdsOnly(server.content()));

    support::writeFile(inFolder(kFinalName), "mine");
    // The taken name does not make `start` fail. The conflict shows at the end, when the file is
    // to get its final name, so the download stays under its temp name while the meta file is
    // gone.
    ASSERT_EQ(manager.start(), DLE_OK);
    EXPECT_EQ(awaitEnd(manager), FINALIZE_FAILED);
    EXPECT_EQ(manager.data().status().error().errorCode, kErrorFinalNameTaken);
    EXPECT_EQ(namesIn(m_folder), (Names{kFinalName, kTempName}));
    EXPECT_EQ(support::readFile(inFolder(kFinalName)), "mine");
}

TEST_F(DownloadTest, ASecondStartAsksTheServerAfresh) {
    // The answers hold views of this string, so it is declared before the server and outlives it.
    // Its 300 bytes against the first version's 100 would expose a size remembered from the first
    // run.
    const std::string newer = noise(300, 2);
    std::atomic<bool> replaced = false;
    const FileServer server(noise(100), [&](Exchange& exchange) {
        if (replaced) {
            exchange.serve(newer);
            exchange.headers["etag"] = "\"two\"";
        }
    });
    FileDownloadManager manager;
    ASSERT_TRUE(begin(manager, paramsFor(server.url())));
    ASSERT_EQ(awaitEnd(manager), COMPLETED);
    std::filesystem::remove(inFolder(kFinalName));
    replaced = true;

    ASSERT_EQ(manager.start(), DLE_OK);

    EXPECT_EQ(awaitEnd(manager), COMPLETED);
    EXPECT_TRUE(holdsOnly(newer));
}

TEST_F(DownloadTest, ASecondInitKnowsNothingOfTheFirstFile) {
    const FileServer first(noise(100));
    const FileServer second(noise(3 * kSegment, 2));
    DLEParams params = paramsFor(first.url());
    // Beyond the end of the 100-byte file, so the first `begin` fails. Neither this address nor
    // the header below may survive into the second `init`.
    params.preference.downloadStartAddress = 500;
    params.preference.customHeaders = {{"Authorization", "for the first only"}};
    FileDownloadManager manager;
    ASSERT_FALSE(begin(manager, params));
    manager.close();

    ASSERT_TRUE(begin(manager, paramsFor(second.url())));

    EXPECT_EQ(awaitEnd(manager), COMPLETED);
    EXPECT_TRUE(holdsOnly(second.content()));
    EXPECT_EQ(second.requests().back().header("Authorization"), std::nullopt);
}

TEST_F(DownloadTest, StopAfterCompletionKeepsTheFile) {
    const FileServer server(noise(100));
    FileDownloadManager manager;
    ASSERT_TRUE(begin(manager, paramsFor(server.url())));
    ASSERT_EQ(awaitEnd(manager), COMPLETED);

    EXPECT_EQ(manager.stop(), DLE_OK);

    EXPECT_TRUE(holdsOnly(server.content()));
}

TEST_F(DownloadTest, StopRemovesOnlyWhatTheDownloadMade) {
    const FileServer server(noise(2 * kSegment), stallOnFetches);
    // Each call uses a new manager on the same folder, and what one call leaves is the starting
    // point of the next. `meanwhile` runs between start and stop, while the fetch is stalled.
    const auto startAndStop = [&](const std::function<void()>& meanwhile = [] {}) {
        FileDownloadManager manager;
        ASSERT_TRUE(begin(manager, paramsFor(server.url())));
        meanwhile();
        EXPECT_EQ(manager.stop(), DLE_OK);
        EXPECT_EQ(awaitEnd(manager), STOPPED);
    };

    startAndStop();
    EXPECT_FALSE(std::filesystem::exists(m_folder));

    // The download made the folder again, but a foreign file in it keeps it from being removed.
    startAndStop([&] { support::writeFile(inFolder("neighbour"), ""); });
    EXPECT_EQ(namesIn(m_folder), Names{"neighbour"});

    std::filesystem::remove(inFolder("neighbour"));
    // The folder is empty now but was there before the start, so it is not the download's to
    // remove.
    startAndStop();
    EXPECT_TRUE(std::filesystem::exists(m_folder));

    // The temp name is taken before the start, and the file that holds it must outlast the stop.
    support::writeFile(inFolder(kTempName), "");
    startAndStop();
    EXPECT_EQ(namesIn(m_folder), Names{kTempName});
}

// Nothing but an interruption can end these waits within the test's time.
struct Wait {
    const char* name;
    FileServer::Tamper server;
    // Counts requests of all kinds. With ranges, a HEAD and a probe come before the one fetch that
    // 100 bytes need, so Probe is stuck at 2 and Segment at 3. A single stream sends its GET at
    // once and is stuck at 1.
    std::size_t requestsUntilStuck;
    bool singleStream = false;
    // Stuck before `start` returns, so the state is still STOPPED and the interruption makes
    // `start` fail.
    bool insideStart = false;
    // Text that the log must have gained too. BackOff needs it, because its request is counted
    // before the engine begins to wait.
    const char* logWhenStuck = "";
};

const Wait kWaits[] = {
    {.name = "Head", .server = stallBeforeTheHead, .requestsUntilStuck = 1, .insideStart = true},
    {.name = "Probe",
     .server = [](Exchange& exchange) { exchange.isProbe() ? stallBeforeTheHead(exchange) : void(); },
     .requestsUntilStuck = 2,
     .insideStart = true},
    {.name = "Segment", .server = stallOnFetches, .requestsUntilStuck = 3},
    {.name = "Stream", .server = stallOnFetches, .requestsUntilStuck = 1, .singleStream = true},
    {.name = "BackOff",
     .server =
         [](Exchange& exchange) {
             exchange.answerWith(503);
             exchange.headers["Retry-After"] = "9999";
         },
     .requestsUntilStuck = 1,
     .singleStream = true,
     .logWhenStuck = "Retry Val- 9999"},
    {.name = "ETagCheckAfterAFatalError",
     .server =
         [](Exchange& exchange) {
             if (exchange.isFetch()) {
                 exchange.answerWith(500);
             } else if (exchange.request.index > 2) {
                 // HEAD and probe were answered properly and the fetch got a 500, so this fourth
                 // request is the HEAD that checks for a changed file.
                 stallBeforeTheHead(exchange);
             }
         },
     .requestsUntilStuck = 4},
};

class Interrupts : public DownloadTest, public testing::WithParamInterface<Wait> {
protected:
    void interruptWith(DLEResult (FileDownloadManager::*operation)()) {
        const Wait& row = GetParam();
        const FileServer server(noise(100), row.server);
        DLEParams params = paramsFor(server.url());
        params.preference.singleStream = row.singleStream;
        params.preference.maxRetryAfter = 9999;
        // Keeps the inactivity limit from ending the stall before the interruption does.
        FileDownloadManager manager({.inactivity = std::chrono::hours(1)});
        ASSERT_EQ(manager.init(params), DLE_OK);
        const std::string log = logPath();
        // Earlier tests may have written the same text, so the search begins where this run's part
        // of the log does.
        const std::size_t oldLogSize = support::readFile(log).size();

        // On a thread of its own, because in the `insideStart` rows the call stays blocked until
        // the interruption below.
        auto started = std::async(std::launch::async, [&] { return manager.start(); });
        // EXPECT rather than ASSERT: returning here would destroy the future, whose destructor
        // waits for `start`, and the interruption that frees a stuck `start` would not come.
        EXPECT_TRUE(support::eventually([&] {
            return server.requests().size() == row.requestsUntilStuck &&
                   support::readFile(log).find(row.logWhenStuck, oldLogSize) != std::string::npos;
        }));
        EXPECT_EQ(manager.data().status().state(), row.insideStart ? STOPPED : RUNNING);
        (manager.*operation)();

        EXPECT_EQ(started.get(), row.insideStart ? DLE_FAILED : DLE_OK);
        EXPECT_EQ(awaitEnd(manager), STOPPED);
    }
};

TEST_P(Interrupts, StopEndsItAndLeavesNothing) {
    interruptWith(&FileDownloadManager::stop);
    EXPECT_FALSE(std::filesystem::exists(m_folder));
}

// A stream cannot resume, so nothing of it stays.
TEST_P(Interrupts, CloseEndsItAndKeepsWhatCanResume) {
    interruptWith(&FileDownloadManager::close);
    const Wait& row = GetParam();
    // Files stay for the Segment and ETagCheckAfterAFatalError rows, where `start` had succeeded
    // and the download works by ranges.
    const Names kept = row.insideStart || row.singleStream ? Names{} : Names{kTempName, kMetaName};
    EXPECT_EQ(namesIn(m_folder), kept);
}

INSTANTIATE_TEST_SUITE_P(Download, Interrupts, testing::ValuesIn(kWaits), kRowName);

// The monitor tears down at completion, after a fatal error and for a pause, just as the clients do.
TEST_F(DownloadTest, StopAndCloseMayRaceEachOtherAndTheEndOfTheDownload) {
    std::atomic<int> status = 0;
    const FileServer server(noise(3 * kSegment), [&](Exchange& exchange) {
        if (exchange.isFetch() && status != 206) {
            exchange.answerWith(status);
        }
    });
    for (int round = 0; round < 90; ++round) {
        // Round by round: 206 leaves the proper answer and lets the download complete, 404 is
        // fatal, and 407 leads to a pause.
        status = std::array{206, 404, 407}[round % 3];
        std::filesystem::remove_all(m_folder);
        FileDownloadManager manager({.tick = std::chrono::microseconds(20)});
        // The server counts fetches across all rounds, so this round's first fetch shows as a rise
        // above the old count.
        const int fetchesBefore = server.fetchCount();
        ASSERT_TRUE(begin(manager, paramsFor(server.url())));
        ASSERT_TRUE(support::eventually([&] { return server.fetchCount() > fetchesBefore; }));
        // The delay of 0 to 4 ms changes every three rounds, so each status meets each delay.
        // Round 7, for example, has status 404 and waits up to 7 / 3 % 5 = 2 ms.
        manager.waitUntilEnded(std::chrono::milliseconds(round / 3 % 5));
        {
            const std::jthread stopper([&] { manager.stop(); });
            const std::jthread closer([&] { manager.close(); });
            // The error lives in the lambda itself, hence `mutable`. All three threads are joined
            // at the end of this block, before the state is checked.
            const std::jthread reader([&, error = ErrorStruct()]() mutable { manager.getError(error); });
        }
        EXPECT_EQ(awaitEnd(manager), STOPPED);
        // Completion may have won the race. Then the file must be whole, with no temp or meta file
        // beside it.
        if (namesIn(m_folder).contains(kFinalName)) {
            EXPECT_TRUE(holdsOnly(server.content()));
        }
    }
}

TEST_F(DownloadTest, AStartThatRacesAStopIsEitherTornDownOrLeftToFinish) {
    const FileServer server(noise(100));
    DLEParams params = paramsFor(server.url());
    params.preference.singleStream = true;
    for (int round = 0; round < 300; ++round) {
        FileDownloadManager manager;
        ASSERT_EQ(manager.init(params), DLE_OK);
        // Both threads wait here for each other, so `stop` and `start` are called as close
        // together as possible.
        std::latch together(2);
        std::jthread stopper([&] {
            together.arrive_and_wait();
            manager.stop();
        });
        together.arrive_and_wait();
        // The result is left unchecked, since a `stop` that arrives in the middle may make `start`
        // fail.
        manager.start();
        // The stop must be over before the state is read, or it could still change it. A stop that
        // came first had nothing to do, and the download completes.
        stopper.join();

        ASSERT_THAT(awaitEnd(manager), testing::AnyOf(STOPPED, COMPLETED));
        // A finished file left here would take the final name from the next round's download.
        std::filesystem::remove_all(m_folder);
    }
}

}  // namespace
}  // namespace brakk::test
