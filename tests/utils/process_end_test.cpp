// At the end of the process nothing waits for a thread that is inside a call to the host, nor for one that waits for
// such a thread, by a join or for a lock that it holds; what is free is joined as before. The end cannot be undone, so
// each test needs a process of its own, as CTest and the test programs give it.
#include "utils/process_end.h"

#include <atomic>
#include <future>
#include <memory>
#include <system_error>
#include <thread>

#include <gtest/gtest.h>

#include "support/eventually.h"

namespace {

namespace end = TavikUtils::process_end;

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

}  // namespace
