// A host that turns the module off and on, as a container does with an applet, unloads it after `finalize` and loads
// it again. The loader may keep the module mapped, and then the next `initialize` starts a later life of the same
// objects, which must work and stop as the first did: a `finalize` leaves no thread of the module and nothing that
// calls the host after it. Each life has its thumbnail jobs under way against an asset server that takes the look-up
// and never answers, so that its `finalize` finds the job pool busy.
#include <algorithm>
#include <cstddef>
#include <future>
#include <string>
#include <vector>

#include "processor/processor_test.h"
#include "support/watchdog.h"

namespace processor_test {
namespace {

using host::WebService;
using ::testing::IsEmpty;

constexpr int kLives = 3;
constexpr int kComments = 6;
// The job pool's workers: each takes one look-up, and the last comment's job waits behind them.
constexpr size_t kPoolWorkers = 5;

class Lives : public ProcessorTest {
protected:
    // The watchdog's thread is the host's too.
    Lives() : ProcessorTest(/*bHttps=*/true) { m_hostThreads = support::threadCount(); }

    // Until `silence` is given a value or destroyed, the look-ups wait for an answer. The service's threads that hold
    // them are then free for the next life.
    void stallTheLookUps(std::promise<void>& silence) {
        host.web.setHandler(WebService::kResolve, [until = silence.get_future().share()](const host::WebRequest&) {
            std::shared_future<void>(until).wait();
            return host::WebReply{.status = 404};
        });
    }

    // Returns once the view shows an entry and the comments of `life`, and the pool's workers are all inside a look-up.
    void showCommentsWithTheirJobsUnderWay(const std::string& life) {
        host.engine.publish(entry(life + "-news"));
        for (int comment = 1; comment <= kComments; ++comment) {
            host.engine.publish(assetComment(life + "-c" + std::to_string(comment)));
        }
        host.view.timeline.waitFor(life + "-news");
        for (int comment = 1; comment <= kComments; ++comment) {
            host.view.timeline.waitFor(life + "-c" + std::to_string(comment));
        }
        host.web.requests.waitForCount(kPoolWorkers, "/resolve?id=US/" + life + "-");
    }

    // One field of each entry that came after the first `earlier`.
    template <typename Entry>
    static std::vector<std::string> after(const host::Journal<Entry>& journal, size_t earlier,
                                          std::string Entry::*field) {
        std::vector<std::string> late = journal.each(field);
        late.erase(late.begin(), late.begin() + static_cast<ptrdiff_t>(std::min(earlier, late.size())));
        for (std::string& value : late) {
            value = host::printable(value);
        }
        return late;
    }

    support::Watchdog m_watchdog;
};

TEST_F(Lives, EachLaterLifeWorksAndEndsWithItsFinalize) {
    std::string path;
    for (int life = 1; life <= kLives; ++life) {
        SCOPED_TRACE("life " + std::to_string(life));
        host.engine.clear();
        host.clearRecords();
        std::promise<void> silence;
        stallTheLookUps(silence);

        host::EntryPoints module = life == 1 ? entryPoints() : host::loadModule(path);
        path = module.path;
        host.start(module);
        host.openPanel();
        showCommentsWithTheirJobsUnderWay("life" + std::to_string(life));

        ASSERT_TRUE(m_watchdog.call("finalize", kSessionBound, [&] { return host.stop(); }));
        const size_t messages = host.messages.count();
        const size_t lines = host.log.count();
        EXPECT_EQ(support::runningThreadCount(), m_hostThreads) << "threads of the module ran on after finalize";
        const bool bThreadsEnded = moduleThreadsEnd();
        EXPECT_TRUE(bThreadsEnded) << "threads of the module are left";
        EXPECT_THAT(after(host.messages, messages, &host::Message::name), IsEmpty()) << "sent after finalize";
        EXPECT_THAT(after(host.log, lines, &host::LogLine::text), IsEmpty()) << "logged after finalize";
        // Threads that still run keep the code in use.
        if (bThreadsEnded) {
            host::unloadModule(module);
        }
    }
}

}  // namespace
}  // namespace processor_test
