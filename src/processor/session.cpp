// The steps that begin and end a session. session_handlers.cpp decides when they run.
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
