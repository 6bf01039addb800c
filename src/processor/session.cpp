// The steps that begin and end a session. session_handlers.cpp decides when they run.
#include <cstddef>
#include <cstdint>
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
// Set on the courier, which runs all that is left, however much more comes meanwhile.
thread_local bool t_isCourier = false;

}  // namespace

void DovrelBLMessageProcessor::underLifeCycle(std::function<void()> work, LifeCycleWait wait) {
    {
        const std::scoped_lock lock(m_leftWorkLock);
        m_leftWork.push_back(std::move(work));
    }
    runLeftWork(wait == LifeCycleWait::UntilDone && !ExternalGatewayBase::isInsideHostCall());
}

bool DovrelBLMessageProcessor::hasLeftWork() const {
    const std::scoped_lock lock(m_leftWorkLock);
    return !m_leftWork.empty();
}

// Work is left only while another thread runs session work, and that thread looks for more once it has let go of the
// life-cycle, so none is stranded: it runs it, or hands it to the courier. Each piece runs on its own, with no lock of
// the module held.
void DovrelBLMessageProcessor::runLeftWork(bool wait) {
    if (t_runsLifeCycle) {
        return;
    }
    const bool bAll = wait || t_isCourier;
    bool bDidShare = false;
    while (hasLeftWork()) {
        if (bDidShare && !bAll && handLeftWorkToCourier()) {
            return;
        }
        std::unique_lock lifeCycle(m_lifeCycleLock, std::defer_lock);
        if (wait) {
            lifeCycle.lock();
        } else if (!lifeCycle.try_lock()) {
            return;
        }
        t_runsLifeCycle = true;
        std::size_t share = 0;
        {
            const std::scoped_lock lock(m_leftWorkLock);
            share = bAll || bDidShare ? SIZE_MAX : m_leftWork.size();
        }
        for (; share > 0; --share) {
            std::function<void()> next;
            {
                const std::scoped_lock lock(m_leftWorkLock);
                if (m_leftWork.empty()) {
                    break;
                }
                next = std::move(m_leftWork.front());
                m_leftWork.erase(m_leftWork.begin());
            }
            try {
                generation::adoptCurrent();
                next();
            } catch (...) {
                t_runsLifeCycle = false;
                throw;
            }
        }
        t_runsLifeCycle = false;
        bDidShare = true;
    }
}

// The courier ends once it finds nothing left; deciding so under m_courierLock, it cannot miss work that a thread
// hands it meanwhile, and it calls nothing after that, so the next start may join it at once.
bool DovrelBLMessageProcessor::handLeftWorkToCourier() {
    std::thread ended;
    {
        const std::scoped_lock lock(m_courierLock);
        if (m_bCourierRunning) {
            return true;
        }
        try {
            std::thread started(&DovrelBLMessageProcessor::runAsCourier, this);
            ended = std::exchange(m_courier, std::move(started));
            m_bCourierRunning = true;
        } catch (const std::system_error&) {
            return false;
        }
    }
    if (ended.joinable()) {
        ended.join();
    }
    return true;
}

void DovrelBLMessageProcessor::runAsCourier() {
    t_isCourier = true;
    for (;;) {
        catchAndLog("DovrelBLMessageProcessor::runAsCourier", [this] { runLeftWork(true); });
        const std::scoped_lock lock(m_courierLock);
        if (!hasLeftWork()) {
            m_bCourierRunning = false;
            return;
        }
    }
}

void DovrelBLMessageProcessor::joinCourier() {
    std::thread courier;
    {
        const std::scoped_lock lock(m_courierLock);
        courier = std::move(m_courier);
    }
    if (courier.joinable() && courier.get_id() != std::this_thread::get_id()) {
        courier.join();
    } else if (courier.joinable()) {
        courier.detach();  // the process is ending on the courier
    }
}

// Runs under the life-cycle.
bool DovrelBLMessageProcessor::resetThreadHandles() {
    GlobalContext::GetInstance()->requestStop();
    retireTimeStringThread();
    return true;
}

void DovrelBLMessageProcessor::joinRetiredThreads() {
    GlobalContext::GetInstance()->m_retiredThreads.joinAll();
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
