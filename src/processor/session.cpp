// The steps that begin and end a session. session_handlers.cpp decides when they run.
#include <utility>
#include <vector>

#include "applet/external_gateway.h"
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

void DovrelBLMessageProcessor::underLifeCycle(std::function<void()> work) {
    if (!ExternalGatewayBase::isInsideHostCall()) {
        const std::scoped_lock lifeCycle(m_lifeCycleLock);
        work();
    } else {
        const std::scoped_lock lock(m_leftWorkLock);
        m_leftWork.push_back(std::move(work));
    }
    runLeftWork();
}

// Work is left only while another thread holds the lock, and that thread looks for it once it has let go, so none is
// stranded.
void DovrelBLMessageProcessor::runLeftWork() {
    const auto hasLeftWork = [this] {
        const std::scoped_lock lock(m_leftWorkLock);
        return !m_leftWork.empty();
    };
    while (hasLeftWork()) {
        const std::unique_lock lifeCycle(m_lifeCycleLock, std::try_to_lock);
        if (!lifeCycle) {
            return;
        }
        std::vector<std::function<void()>> left;
        {
            const std::scoped_lock lock(m_leftWorkLock);
            left.swap(m_leftWork);
        }
        for (const std::function<void()>& work : left) {
            work();
        }
    }
}

bool DovrelBLMessageProcessor::resetThreadHandles() {
    const std::scoped_lock lifeCycle(m_lifeCycleLock);
    GlobalContext::GetInstance()->requestStop();
    retireTimeStringThread();
    return true;
}

void DovrelBLMessageProcessor::joinRetiredThreads() {
    GlobalContext::GetInstance()->m_retiredThreads.joinAll();
}

bool DovrelBLMessageProcessor::resetState(bool full) {
    resetThreadHandles();
    return GlobalContext::GetInstance()->resetGlobalContext(full);
}

bool DovrelBLMessageProcessor::resetCurrentViewAndHeader(bool full) {
    resetState(full);
    clearHeaderAndBadge();
    return true;
}

}  // namespace RoriZazurOZ
