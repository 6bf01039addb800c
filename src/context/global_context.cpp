/*
 * Builds the applet's clients around the processor's gateway, drives the session's life cycle, and
 * passes notifications to the worker, the view and the tray. Two flags decide whether work may go
 * on, and the methods here that change them finish by bringing a stop token into line, so that
 * polling code and waiting code get the same answer. A session begins with fresh flags and a fresh
 * token. A reset detaches the worker and the job pool first, clears the data next, and leaves the
 * late clean-up to run after the old threads are joined. The pool pointer is shared under the
 * notification manager's lock.
 */
#include "context/global_context.h"

#include "applet/generation.h"
#include "applet/log.h"
#include "clients/cmd_cntr_client.h"
#include "clients/container_client.h"
#include "context/applet_ids.h"
#include "context/home_prefs.h"
#include "context/notification_worker.h"
#include "context/notifications_filter.h"
#include "context/tray_client.h"
#include "context/view_message.h"
#include "download/http_service_communicator.h"
#include "jobs/job_manager.h"
#include "notifications/core/notifications_manager.h"
#include "platform/curl.h"
#include "processor/message_processor.h"
#include "utils/held_locks.h"
#include "utils/thread_stop.h"

namespace RoriZazurOZ {
namespace {

constexpr const char* kHomePrefsNamespace = "com.velto.vosk.home";
constexpr const char* kShowSwitchesNamespace = "com.velto.brem.notifications";

const ExternalGatewayBase* gateway() {
    return DovrelBLMessageProcessor::GetInstance()->getExternalGateway();
}

// A client's record: the applet's own three ids, then `rest`.
template <typename Info, typename... Rest>
Info fromThisApplet(Rest... rest) {
    // The braces fill Info by position, so its fields must stand in this order. For prefsInfo that
    // gives the applet's id, version and instance id, then kPreferences, kVersion and the
    // namespace.
    const DovrelBLMessageProcessor& applet = *DovrelBLMessageProcessor::GetInstance();
    return {applet.appletID(), applet.appletVersion(), applet.appletInstanceID(), rest...};
}

PrefsManagerClientInfo prefsInfo(const char* prefsNamespace) {
    return fromThisApplet<PrefsManagerClientInfo>(applets::kPreferences, applets::kVersion, prefsNamespace);
}

std::unique_ptr<NotificationsFilter> makeFilter(PrefsKeys keys) {
    // Both filters read from the same namespace and differ in their keys alone; the panel's own
    // preferences live in the other namespace.
    return std::make_unique<NotificationsFilter>(std::move(keys), gateway(), prefsInfo(kShowSwitchesNamespace));
}

}  // namespace

PlatformLock GlobalContext::m_platLockAssetNotifications;

// Never destroyed: threads that the end of the process leaves inside a call to the host may still reach it.
GlobalContext* GlobalContext::GetInstance() {
    // The language makes concurrent first callers wait until the constructor is through. A call
    // from inside the constructor would re-enter this unfinished initialisation, which is
    // undefined behaviour.
    static GlobalContext* const instance = new GlobalContext;
    return instance;
}

// Members are built in the order of their declaration, not of this list. The worker therefore
// receives a reference to a context whose pool, download folder and stop source do not exist yet,
// and its constructor must not use them.
GlobalContext::GlobalContext()
    : m_prefsManager(std::make_unique<HomePrefsManager>()),
      m_trayNotificationsFilter(makeFilter(trayNotificationsPrefsKeys())),
      m_timelineNotificationsFilter(makeFilter(timelineNotificationsPrefsKeys())),
      m_containerClient(std::make_unique<ContainerClient>(
          fromThisApplet<ContainerClientInfo>(applets::kContainerLogic, applets::kVersion), gateway())),
      m_notificationsManager(std::make_unique<NotificationsManager>()),
      m_cmdCntrClient(std::make_unique<CmdCntrClient>(gateway(), fromThisApplet<CmdCntrClientInfo>())),
      m_notificationManagerClient(
          std::make_unique<NotificationManagerClient>(gateway(), fromThisApplet<NotificationManagerClientInfo>())),
      m_worker(std::make_unique<NotificationWorker>(*this)) {
    // The TLS library tears itself down at exit. Started before the context, it outlasts the context's threads.
    platform::initCurl();
    m_prefsManager->initPrefManager(gateway(), prefsInfo(kHomePrefsNamespace));
}

// Relies on the constructor having made the preference client; without initPrefManager, client()
// would be null here.
void GlobalContext::startUp() {
    m_analyticsManager.initialize();
    m_prefsManager->client()->initLocalConfig();
}

// Defined here because the header only forward-declares the owned classes, and unique_ptr needs
// the complete types to delete them.
GlobalContext::~GlobalContext() = default;

void GlobalContext::beginSession() {
    // Both flags are cleared before the sync, which reads the first of them: in the other order
    // the token of the last session would stay stopped.
    m_bSessionQuitting = false;
    m_bStopLoadingInitialNotifications = false;
    syncStopToken();
}

void GlobalContext::createSessionResources() {
    m_downloadFolder.create();
    const auto lock = m_notificationsManager->lock();
    // A pool that is still in place is kept, so a repeated call does not lose queued jobs.
    if (!m_jobManager) {
        m_jobManager = std::make_unique<JobManager>();
    }
}

void GlobalContext::requestStop() {
    // The flags come before the wake-ups, so that a thread roused below already finds the session
    // ending and does not go back to its wait.
    m_bSessionQuitting = true;
    m_bStopLoadingInitialNotifications = true;
    syncStopToken();
    m_notificationsManager->endSession();
    m_worker->wake();
}

bool GlobalContext::resetGlobalContext(bool full) {
    // Stops the token even when the session itself is not quitting, as in a reset between two uses
    // of the same session.
    setCanContinueThread(false);
    m_worker->reset(full);
    if (full) {
        m_expectedAppCounts.reset();
    }
    retireJobPool();
    m_notificationsManager->resetNotifications(full);
    m_prefsManager->resetPrefs();
    m_retiredThreads.addAfterJoins([this] { closeDownloadsIfIdle(); });
    // Once more when the retired jobs have ended, since one may still be writing a thumbnail there.
    std::function<void()> removeDownloadFolder = m_downloadFolder.release();
    removeDownloadFolder();
    m_retiredThreads.addAfterJoins(std::move(removeDownloadFolder));
    // Lets work go on only if no stop was requested: after requestStop, m_bSessionQuitting is
    // still true, so the token stays stopped until beginSession.
    setCanContinueThread(true);
    return true;
}

bool GlobalContext::CanContinueThread() const {
    return isSessionRunning() && !TavikUtils::threadStopRequested();
}

bool GlobalContext::isSessionRunning() const {
    return m_bCanContinueThread && !m_bSessionQuitting;
}

void GlobalContext::setCanContinueThread(bool canContinue) {
    m_bCanContinueThread = canContinue;
    syncStopToken();
}

std::stop_token GlobalContext::sessionStopToken() const {
    // A thread without a stop state of its own yields a token for which stop_possible is false,
    // and falls through to the session's.
    if (const std::stop_token& own = TavikUtils::threadStopToken(); own.stop_possible()) {
        return own;
    }
    return currentSessionToken();
}

std::stop_token GlobalContext::currentSessionToken() const {
    // The lock keeps the source from being replaced during the read. A token already handed out
    // stays tied to its old source, so a thread of an ended session never sees itself revived.
    const TavikUtils::Hold lock(m_stopSourceLock);
    return m_stopSource.get_token();
}

void GlobalContext::syncStopToken() {
    TavikUtils::Hold lock(m_stopSourceLock);
    if (!isSessionRunning()) {
        // The copy shares its stop state with the member, so the request reaches the tokens
        // already given out, although it is made after the unlock. Under the lock, a callback that
        // asked for the current token would block on it.
        const std::stop_source source = m_stopSource;
        lock.unlock();  // the waiters' callbacks run on this thread
        source.request_stop();
    } else if (m_stopSource.stop_requested()) {
        // A stop request cannot be taken back, so running again takes a new source. One that was
        // not stopped is kept, since replacing it would cut its waiters off from the next stop.
        m_stopSource = {};
    }
}

bool GlobalContext::addJob(std::shared_ptr<JobBase> job) {
    // The checks run from cheap to binding: a pool exists, it belongs to this thread's session, it
    // is initialised, and only then is the job handed over.
    return m_jobManager && m_jobManager->session() == generation::ofThisThread() && m_jobManager->initJobManager() &&
           m_jobManager->jobQueue().addMessageToQueue(std::move(job));
}

// The pool shares its jobs, and each reaches its notifications by id, so the reset of the lists need not wait for it.
void GlobalContext::retireJobPool() {
    auto lock = m_notificationsManager->lock();
    // Once the pointer is moved out, addJob refuses new jobs and createSessionResources may make
    // another pool. The rest works on the local pointer and needs no lock.
    std::unique_ptr<JobManager> pool = std::move(m_jobManager);
    lock.unlock();
    if (pool) {
        pool->requestStop();
        m_retiredThreads.add(std::move(pool));
    }
}

// A later session may have a pool of its own by now, which uses the library.
void GlobalContext::closeDownloadsIfIdle() {
    // Held through the close, so that createSessionResources cannot put a new pool in place
    // between the check and the call.
    const auto lock = m_notificationsManager->lock();
    if (!m_jobManager && !m_retiredThreads.hasPools()) {
        HttpServiceCommunicator::closeDownloadLibRef();
    }
}

bool GlobalContext::queueNotifications(const std::string& document) {
    return m_worker->queue().addMessageToQueue(document);
}

bool GlobalContext::triggerWorkerThread() {
    return m_worker->start();
}

bool GlobalContext::sendNotificationForIDToUI(const std::string& id) {
    std::string markup;
    NotificationView view{};
    ViewMessage message("UpdateNotification");
    // The message goes out only if the id yields markup and that markup can be appended; otherwise
    // nothing is sent, and the result is still true.
    if (m_notificationsManager->getNotificationXML(id, markup, view) &&
        message.data().child("Notifications").appendDocument(markup)) {
        HOME_LOG(Debug, "GlobalContext::sendNotificationForIDToUI : Sending notification to UI to re-render : %s",
                 message.envelope().c_str());
        message.send();
    }
    return true;
}

void GlobalContext::sendAsyncMessageToNE(const std::string& body) {
    DovrelBLMessageProcessor::GetInstance()->sendAsyncMessageToApplet(applets::kNotificationEngine, applets::kVersion,
                                                                      "vosk.notifications", body);
}

std::string GlobalContext::showTrayNotification(TrayNotificationData& data) {
    // Overwrites any receiver the caller has set, so that actions on the toast come back to this
    // applet.
    data.receiver = fromThisApplet<ActionReceiverClientInfo>();
    HOME_LOG(Trace, "GlobalContext::showTrayNotification : %s", data.toXmlString().c_str());
    return GetInstance()->m_notificationManagerClient->showTrayNotification(data, true, false);
}

void GlobalContext::showOSTrayNotificationWithMessage(const std::string& text) {
    TrayNotificationData data;
    data.message = text;
    data.title = m_displayData[DisplayText::CollaborationInvitation];
    showTrayNotification(data);
}

}  // namespace RoriZazurOZ
