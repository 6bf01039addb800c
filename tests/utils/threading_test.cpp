#include <atomic>
#include <thread>

#include <gmock/gmock.h>

#include "support/eventually.h"
#include "utils/critical_section.h"
#include "utils/event.h"
#include "utils/log_capture.h"
#include "utils/native_thread.h"

namespace TavikUtils {
namespace {

using namespace EventUtils;

TEST(Event, RemembersOneSetForOneWait) {
    const Tavik_Event_t event = CreateEvnt();
    EXPECT_EQ(WaitforEvent(event, 0), WaitResult::TimedOut);
    SetEvnt(event);
    SetEvnt(event);
    EXPECT_EQ(WaitforEvent(event, 0), WaitResult::Signalled);
    EXPECT_EQ(WaitforEvent(event, 5), WaitResult::TimedOut);
    SetEvnt(event);
    event->ResetEvntIntl();
    EXPECT_EQ(WaitforEvent(event, 0), WaitResult::TimedOut);
    EXPECT_EQ(DestroyEvent(event), 0);
}

TEST(Event, OneSetReleasesOneWaiter) {
    TavikEventsIntl event;
    std::atomic<int> released = 0;
    const auto wait = [&] { released += event.WaitforEvntIntl(kWaitForever) == WaitResult::Signalled ? 1 : 0; };
    const std::jthread first(wait);
    const std::jthread second(wait);

    event.SetEvntIntl();
    EXPECT_TRUE(support::eventually([&] { return released > 0; }));
    EXPECT_EQ(event.WaitforEvntIntl(20), WaitResult::TimedOut);
    EXPECT_EQ(released, 1);
    event.SetEvntIntl();
    EXPECT_TRUE(support::eventually([&] { return released == 2; }));
}

TEST(Event, ASetThatRacesATimeOutIsNotLost) {
    TavikEventsIntl event;
    std::atomic<int> received = 0;
    const std::jthread waiter([&](const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            received += event.WaitforEvntIntl(0) == WaitResult::Signalled ? 1 : 0;
        }
    });
    for (int sent = 1; sent <= 500; ++sent) {
        event.SetEvntIntl();
        ASSERT_TRUE(support::eventually([&] { return received == sent; })) << sent;
    }
}

TEST(Event, ANullHandleIsAnError) {
    support::LogCapture log;
    SetEvnt(nullptr);
    EXPECT_EQ(WaitforEvent(nullptr, kWaitForever), WaitResult::Error);
    EXPECT_EQ(DestroyEvent(nullptr), -1);
    EXPECT_THAT(log.take(), testing::AllOf(testing::SizeIs(3), testing::Each(testing::StartsWith("50 TavikEvents: "))));
}

TEST(CriticalSection, ExcludesOtherThreadsAndIsRecursiveWhenNamed) {
    for (const char* const name : {"SOME.LOCK.ID", ""}) {
        NativeCriticalSection section(name);
        int counter = 0;
        const auto count = [&] {
            for (int i = 0; i < 1000; ++i) {
                const std::scoped_lock lock(section);
                if (!section.name().empty()) {
                    section.enter();
                    section.leave();
                }
                const int before = counter;
                if (i % 100 == 0) {
                    std::this_thread::yield();
                }
                counter = before + 1;
            }
        };
        std::thread other(count);
        count();
        other.join();
        EXPECT_EQ(counter, 2000);
    }
}

TEST(NativeThread, RunsItsFunctionAndIsJoinedOnce) {
    NativeThread thread;
    int result = -1;
    EXPECT_FALSE(thread.createNativeThread(nullptr, nullptr));
    EXPECT_FALSE(thread.waitForFinish(&result));
    EXPECT_EQ(result, -1);

    bool ran = false;
    ASSERT_TRUE(thread.createNativeThread([](void* flag) { *static_cast<bool*>(flag) = true; }, &ran));
    EXPECT_TRUE(thread.waitForFinish(&result));
    EXPECT_TRUE(ran);
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(thread.waitForFinish());
}

TEST(NativeThread, CancellingDoesNotWait) {
    const auto waitForRelease = [](void* event) {
        pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, nullptr);
        static_cast<TavikEventsIntl*>(event)->WaitforEvntIntl(kWaitForever);
    };
    TavikEventsIntl release;
    NativeThread thread;
    pthread_t handle = 0;
    ASSERT_TRUE(thread.createNativeThread(waitForRelease, &release, &handle));
    EXPECT_TRUE(thread.waitForFinish(nullptr, true));
    EXPECT_EQ(thread.getHandle(), 0U);

    release.SetEvntIntl();
    EXPECT_EQ(pthread_join(handle, nullptr), 0);
}

}  // namespace
}  // namespace TavikUtils
