// The steps that begin and end a session. session_handlers.cpp decides when they run.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "applet/exception_barrier.h"
#include "applet/external_gateway.h"
#include "applet/generation.h"
#include "applet/log.h"
#include "context/applet_ids.h"
#include "context/dovrel_utils.h"
#include "context/global_context.h"
#include "context/header_and_badge.h"
#include "context/home_prefs.h"
#include "context/view_message.h"
#include "notifications/core/notifications_manager.h"
#include "processor/message_processor.h"
#include "utils/held_locks.h"
#include "utils/process_end.h"
#include "utils/scope_exit.h"

namespace RoriZazurOZ {
namespace {

void sendLocaleToView() {
    std::string locale;
    DovrelUtils::getLocaleForApplet(locale);
    ViewMessage message("InitLocale");
    message.data().add("locale", locale);
    HOME_LOG(Trace, "Sending locale information to html : %s", message.envelope().c_str());
    message.send();
}

}  // namespace

bool DovrelBLMessageProcessor::performRegisterOperations() {
    if (!m_bLoadDone) {
        registerMessagesWithCmdCntr();
        registerMessagesWithNE();
    }
    return true;
}

bool DovrelBLMessageProcessor::performLoadOperations() {
    if (!m_bRunning || m_bLoadDone.exchange(true)) {
        return true;
    }
    GlobalContext& context = *GlobalContext::GetInstance();
    context.beginSession();
    HOME_LOG(Debug, "Starting load operations for VeziVavov...");
    context.createSessionResources();

    sendLocaleToView();
    context.m_prefsManager->saveNonDefaultValuesAfterLoad();
    context.m_prefsManager->GetAllPrefs();
    context.sendGettingStartedGuideWithNotificationsStatus();
    context.m_prefsManager->GetAllPrefs();

    NotificationsManager& notifications = *context.m_notificationsManager;
    notifications.sendCachedNotificationsToUI();
    notifications.LoadNotificationsOnLoad();
    notifications.startFetchingUpdatesAndRequestsNotifications();
    startTimeStringThread();
    context.triggerWorkerThread();

    sendSyncMessageToApplet(applets::kContainerLogic, applets::kVersion, "selfUpdatedNotificationRequestToContainer",
                            "");
    return true;
}

namespace {

// Set while this thread runs session work, so that work that a callback leaves on it waits for the work under way.
thread_local bool t_runsLifeCycle = false;
// Set on the courier, which runs all that is left, whatever more comes, unless a `finalize` holds the work.
thread_local bool t_isCourier = false;

// Marks this thread as the one that runs session work for as long as it holds the life-cycle, also when its stack
// unwinds, and then lets go of it. Without `bHeld` the thread stands in for a holder that the end of the process has
// left inside a call to the host, which runs no more of the work, and there is nothing to let go of.
class RunningLifeCycle {
public:
    RunningLifeCycle(TavikUtils::process_end::HolderMutex& lifeCycle, bool bHeld)
        : m_lifeCycle(bHeld ? &lifeCycle : nullptr), m_bWasRunning(std::exchange(t_runsLifeCycle, true)) {}
    ~RunningLifeCycle() {
        t_runsLifeCycle = m_bWasRunning;
        if (m_lifeCycle != nullptr) {
            m_lifeCycle->unlock();
        }
    }
    RunningLifeCycle(const RunningLifeCycle&) = delete;
    RunningLifeCycle& operator=(const RunningLifeCycle&) = delete;

private:
    TavikUtils::process_end::HolderMutex* const m_lifeCycle;
    const bool m_bWasRunning;
};

const char* nameOf(SessionStep step) {
    switch (step) {
        case SessionStep::Load:
            return "Load";
        case SessionStep::SignIn:
            return "SignIn";
        case SessionStep::SignOut:
            return "SignOut";
        case SessionStep::Stop:
            return "Stop";
        case SessionStep::Retry:
            return "Retry";
    }
    return "";
}

// A `finalize`'s hold on the steps that it runs, let go of as its stack unwinds too.
class Hold {
public:
    Hold(SessionWork& work, std::uint64_t number) : m_work(work) { m_work.hold(number); }
    ~Hold() {
        const TavikUtils::HeldLocks::Quiet quiet;  // a destructor cannot unwind for a thread that the host ends
        m_work.release();
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    SessionWork& m_work;
};

}  // namespace

void DovrelBLMessageProcessor::runStep(const LeftStep& left) {
    generation::adoptCurrent();
    HOME_LOG(Debug, "Session step %s for the messages %d to %d", nameOf(left.step), static_cast<int>(left.firstNumber),
             static_cast<int>(left.number));
    switch (left.step) {
        case SessionStep::Load:
            loadStep();
            break;
        case SessionStep::SignIn:
            signInStep(left.bWasSignedIn);
            break;
        case SessionStep::SignOut:
            signOutStep();
            break;
        case SessionStep::Stop:
            resetState(true);
            break;
        case SessionStep::Retry:
            m_bLoadDone = false;
            resetCurrentViewAndHeader(false);
            break;
    }
}

// Steps are left only while another thread runs session work, and that thread looks for more once it has let go of the
// life-cycle, so none is stranded: it runs them, or hands them to the courier. Each step runs on its own, with no lock
// of the module held.
void DovrelBLMessageProcessor::runLeftWork() {
    if (t_runsLifeCycle) {
        return;
    }
    bool bDidShare = false;
    while (!m_sessionWork.empty()) {
        if (bDidShare && !t_isCourier && handLeftWorkToCourier()) {
            return;
        }
        if (t_isCourier) {
            m_lifeCycleLock.lock();
        } else if (!m_lifeCycleLock.try_lock()) {
            return;
        }
        // What others left meanwhile goes to the courier also when a step throws, or the host ends this thread inside
        // one of its callbacks; the courier's own end is below.
        TavikUtils::ScopeExit handOver([this] {
            if (!t_isCourier && !m_sessionWork.empty()) {
                handLeftWorkToCourier();
            }
        });
        const RunningLifeCycle running(m_lifeCycleLock, true);
        // A thread of the host runs the steps that stand for messages left before it took the work up; the courier
        // all that no `finalize` holds back.
        const std::uint64_t share = m_sessionWork.nextNumber();
        while (const std::optional<LeftStep> left =
                   m_sessionWork.take(t_isCourier ? m_sessionWork.heldLimit() : share)) {
            runStep(*left);
        }
        handOver.dismiss();
        bDidShare = true;
        if (t_isCourier && !m_sessionWork.canTake(m_sessionWork.heldLimit())) {
            return;
        }
    }
}

// At the end of the process a holder of the life-cycle that is left inside a call to the host never lets go of it, nor
// runs another step: the steps are taken over.
void DovrelBLMessageProcessor::runStepsUpTo(std::uint64_t number) {
    const bool bHeld = m_lifeCycleLock.lockUnlessHeld();
    const RunningLifeCycle running(m_lifeCycleLock, bHeld);
    while (const std::optional<LeftStep> left = m_sessionWork.take(number + 1)) {
        runStep(*left);
    }
}

// The courier ends once it finds nothing that it may take; deciding so under m_courierLock, it cannot miss work that a
// thread hands it meanwhile, and it calls nothing after that, so the next start may join it at once.
bool DovrelBLMessageProcessor::handLeftWorkToCourier() {
    std::thread ended;
    {
        const std::scoped_lock lock(m_courierLock);
        if (m_bCourierRunning) {
            return true;
        }
        try {
            std::thread started = TavikUtils::process_end::spawn(&DovrelBLMessageProcessor::runAsCourier, this);
            if (m_courier.get_id() == std::this_thread::get_id()) {
                m_succeededCourier = m_courier.get_id();
            }
            ended = std::exchange(m_courier, std::move(started));
            m_bCourierRunning = true;
        } catch (const std::system_error&) {
            return false;
        }
    }
    // Detached if it is this one: a courier that the host ends, starting its successor.
    TavikUtils::process_end::join(ended);
    return true;
}

void DovrelBLMessageProcessor::runAsCourier() {
    t_isCourier = true;
    // A courier that the host ends inside a call hands what is left to a successor, as it would have run it: the
    // host's threads that left steps while it held the life-cycle left them to it, and may send nothing more.
    TavikUtils::ScopeExit ending([this] {
        {
            const std::scoped_lock lock(m_courierLock);
            m_bCourierRunning = false;
        }
        if (m_sessionWork.canTake(m_sessionWork.heldLimit())) {
            static_cast<void>(handLeftWorkToCourier());
        }
    });
    for (;;) {
        catchAndLog("DovrelBLMessageProcessor::runAsCourier", [this] { runLeftWork(); });
        const std::scoped_lock lock(m_courierLock);
        if (!m_sessionWork.canTake(m_sessionWork.heldLimit())) {
            m_bCourierRunning = false;
            ending.dismiss();
            return;
        }
    }
}

// A courier that the host ends may start its successor as it goes; that one is joined too.
void DovrelBLMessageProcessor::joinCourier() {
    for (;;) {
        std::thread courier;
        {
            const std::scoped_lock lock(m_courierLock);
            courier = std::move(m_courier);
        }
        if (!courier.joinable()) {
            return;
        }
        const std::thread::id joined = courier.get_id();
        // Not when the process is ending on the courier, or the end leaves it inside a call to the host.
        if (!TavikUtils::process_end::join(courier)) {
            return;
        }
        const std::scoped_lock lock(m_courierLock);
        if (m_succeededCourier != joined) {
            return;
        }
        m_succeededCourier = {};
    }
}

// What was left before the call, and the stop if it leaves one, run here or on the thread already at it; what other
// threads leave meanwhile waits behind the hold, and goes to the courier once the threads are joined, as messages that
// came after the stop. On the way out of the process it is left.
bool DovrelBLMessageProcessor::stopAndJoin(bool bStop, bool bExiting) {
    const std::uint64_t last =
        bStop ? m_sessionWork.leave(SessionStep::Stop, [] { return false; }) : m_sessionWork.nextNumber() - 1;
    HOME_LOG(Debug, "Joining the module's threads after the session work up to message %d", static_cast<int>(last));
    {
        const Hold hold(m_sessionWork, last);
        runStepsUpTo(last);
        joinCourier();
        joinRetiredThreads(!bExiting);
        ExternalGatewayBase::joinSender();
    }
    if (!m_sessionWork.empty()) {
        if (!bExiting) {
            handLeftWorkToCourier();
        }
        return false;
    }
    if (!m_lifeCycleLock.try_lock()) {
        return false;  // another thread runs what came after
    }
    m_lifeCycleLock.unlock();
    return GlobalContext::GetInstance()->retiredThreads().isIdle();
}

// Runs under the life-cycle.
bool DovrelBLMessageProcessor::resetThreadHandles() {
    GlobalContext::GetInstance()->requestStop();
    retireTimeStringThread();
    return true;
}

void DovrelBLMessageProcessor::joinRetiredThreads(bool bRestart) {
    GlobalContext::GetInstance()->retiredThreads().joinAll(bRestart);
}

// The session's threads see the stop before its generation ends, so that a thread that starts meanwhile is either
// refused or works for the session that ends.
bool DovrelBLMessageProcessor::resetState(bool full) {
    resetThreadHandles();
    generation::advance();
    return GlobalContext::GetInstance()->resetGlobalContext(full);
}

bool DovrelBLMessageProcessor::resetCurrentViewAndHeader(bool full) {
    resetState(full);
    const generation::Scope clearing(generation::kLasting);
    clearHeaderAndBadge();
    return true;
}

}  // namespace RoriZazurOZ
