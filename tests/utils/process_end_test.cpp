// At the end of the process nothing waits for a thread that is inside a call to the host, nor for one that waits for
// such a thread, by a join or for a lock that it holds; what is free is joined as before, and the host's calls into the
// module that are at work there are waited for. The end cannot be undone, so
// each test needs a process of its own, as CTest and the test programs give it.
#include "utils/process_end.h"

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

#include <gtest/gtest.h>

#include "support/eventually.h"

namespace {

namespace end = TavikUtils::process_end;
using namespace std::chrono_literals;

// The threads that the end leaves running, and what they use, stay until the process is gone.
struct Left {
    std::promise<void> answer;  // never given: the call waits for the thread that ends the process
    end::HolderMutex lock;
    std::atomic<bool> bInside = false;
    std::thread caller;  // inside a call to the host, holding `lock`
    std::thread joiner;  // joins the caller, as the reaper joins a retired thread
    std::thread locker;  // waits for `lock`
};

TEST(ProcessEnd, LeavesTheThreadsThatWaitForACallToTheHostAndJoinsTheRest) {
    auto left = std::make_shared<Left>();
    end::keepForGood(left);
    left->caller = end::spawn([&left = *left, until = left->answer.get_future()] {
        left.lock.lock();
        end::HostCall call;
        left.bInside = true;
        until.wait();
    });
    ASSERT_TRUE(support::eventually([&] { return left->bInside.load(); }));
    left->joiner = end::spawn([&caller = left->caller] { end::join(caller); });
    left->locker = end::spawn([&lock = left->lock] { lock.lock(); });
    std::atomic<bool> bFreeRan = false;
    std::thread free = end::spawn([&] { bFreeRan = true; });
    ASSERT_TRUE(support::eventually([&] {
        return end::isHeld(left->joiner.get_id()) && end::isHeld(left->locker.get_id());
    })) << "the waits for the caller were not registered";

    end::begin();
    EXPECT_TRUE(end::join(free));
    EXPECT_TRUE(bFreeRan);
    EXPECT_FALSE(end::join(left->joiner));
    EXPECT_FALSE(end::join(left->locker));
    EXPECT_FALSE(left->lock.lockUnlessHeld());
    EXPECT_FALSE(end::HostCall()) << "a call to the host was made after the end began";
    EXPECT_THROW(end::spawn([] {}), std::system_error);
}

TEST(ProcessEnd, JoinsAThreadThatLeftItsCallBeforeTheEnd) {
    std::promise<void> answer;
    std::thread caller = end::spawn([until = answer.get_future()] {
        end::HostCall call;
        until.wait();
        call.returned();
    });
    ASSERT_TRUE(support::eventually([&] { return end::isHeld(caller.get_id()); }));
    answer.set_value();
    ASSERT_TRUE(support::eventually([&] { return !end::isHeld(caller.get_id()); }));
    end::begin();
    EXPECT_TRUE(end::join(caller));
}

// The host's threads inside the module, for good: one that has called the host, inside a call into the module, and one
// that joins it there.
struct Inside {
    std::promise<void> answer;  // never given
    std::atomic<bool> bCalling = false;
    std::thread caller;
    std::thread joiner;
};

// A call into the module that is at work when the end begins is waited for, also when it came from inside a call to
// the host, and one whose innermost call is to the host, or that waits for such a thread, is not. Once the end has
// begun, no call comes in.
TEST(ProcessEnd, WaitsForTheCallsIntoTheModuleThatAreAtWorkAndForNoneThatIsHeld) {
    auto inside = std::make_shared<Inside>();
    end::keepForGood(inside);
    inside->caller = std::thread([&inside = *inside, until = inside->answer.get_future()] {
        const end::CallIn call;
        end::HostCall host;
        inside.bCalling = true;
        until.wait();
    });
    ASSERT_TRUE(support::eventually([&] { return end::isHeld(inside->caller.get_id()); }));
    inside->joiner = std::thread([&caller = inside->caller] {
        const end::CallIn call;
        end::join(caller);
    });

    // Each goes on with its work until it sees the end, and then leaves.
    std::atomic<int> atWork = 0;
    std::atomic<int> leftAtWork = 0;
    const auto atWorkUntilTheEnd = [&](bool bFromInsideAHostCall) {
        std::optional<end::HostCall> host;
        if (bFromInsideAHostCall) {
            host.emplace();
        }
        const end::CallIn call;
        ++atWork;
        while (!end::hasBegun()) {
            std::this_thread::sleep_for(1ms);
        }
        std::this_thread::sleep_for(10ms);
        ++leftAtWork;
    };
    std::thread plain(atWorkUntilTheEnd, false);
    std::thread reentered(atWorkUntilTheEnd, true);
    ASSERT_TRUE(support::eventually([&] { return atWork == 2 && end::isHeld(inside->joiner.get_id()); }))
        << "the calls were not registered";
    EXPECT_FALSE(end::isHeld(reentered.get_id())) << "a call back into the module was taken for a call to the host";

    end::begin();
    auto awaited = std::async(std::launch::async, [] { end::awaitCallsIn(); });
    ASSERT_EQ(awaited.wait_for(60s), std::future_status::ready) << "a held call was waited for";
    EXPECT_EQ(leftAtWork, 2) << "a call at work was not waited for";
    EXPECT_FALSE(end::CallIn()) << "a call came in after the end began";
    plain.join();
    reentered.join();
}

}  // namespace
