// The one state object of the applet: it owns the texts, the clients, the notifications and the worker thread.
//
// It is made during `initialize` and never destroyed, since threads that the end of the process leaves running may
// still use it (utils/process_end.h). Nothing that its constructor runs may call GetInstance or the host; `startUp`
// asks the host for what the context needs, once it stands. The public members are atomic, fixed after `initialize`, or
// guard themselves, so any thread may use them.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>

#include "context/analytics.h"
#include "context/download_folder.h"
#include "context/expected_app_counts.h"
#include "context/panels.h"
#include "context/retired_threads.h"
#include "context/user_settings.h"
#include "jobs/platform_lock.h"
#include "strings/display_data.h"
#include "utils/held_locks.h"

namespace RoriZazurOZ {

class CmdCntrClient;
class ContainerClient;
class HomePrefsManager;
class JobBase;
class JobManager;
class NotificationManagerClient;
class NotificationsFilter;
class NotificationsManager;
class NotificationWorker;
struct TrayNotificationData;

class GlobalContext {
public:
    static GlobalContext* GetInstance();

    GlobalContext(const GlobalContext&) = delete;
    GlobalContext& operator=(const GlobalContext&) = delete;

    // Asks the host for the application's version and the local configuration. Called by `initialize`.
    void startUp();

    // --- Life-cycle. The processor calls these under its life-cycle mutex and no other lock.

    // Clears the stop flags.
    void beginSession();
    // Makes the download folder and the job pool, where they do not exist yet.
    void createSessionResources();
    // Sets the stop flags and wakes the polling thread and the worker, without waiting for them.
    void requestStop();
    // Hands the worker and the job pool over to m_retiredThreads, then drops the session's notifications, files and
    // cached preferences. `full` also forgets the announced app updates and which list an id belonged to. Always
    // true. It may run on any thread and inside a call to the host.
    bool resetGlobalContext(bool full);

    // --- For long-running work.

    // Whether the session runs and the calling thread, if it is one of the module's, has not been asked to end.
    bool CanContinueThread() const;
    // Whether the session runs, whoever asks.
    bool isSessionRunning() const;
    void setCanContinueThread(bool canContinue);
    // The calling module thread's own stop, or else the session's, which is requested once the session stops. For a
    // wait that must end with it.
    std::stop_token sessionStopToken() const;
    // The session's, for a thread that is about to start.
    std::stop_token currentSessionToken() const;
    // Empty outside a session, or if the folder could not be made.
    std::string downloadFolderPath() const { return m_downloadFolder.path(); }
    // Queues a job on the session's pool. Needs the notification manager's lock. False when there is no pool, or when
    // the calling thread works for a session other than the pool's.
    bool addJob(std::shared_ptr<JobBase> job);
    // Needs the same lock.
    bool hasJobPool() const { return m_jobManager != nullptr; }
    // What resets retire, until it is joined.
    RetiredThreads& retiredThreads() { return m_retiredThreads; }

    // --- The road of a notification.

    // Hands a <notifications> document to the worker. False when it is not XML.
    bool queueNotifications(const std::string& document);
    // Starts the worker unless it runs or the session is ending. False if the thread cannot be made.
    bool triggerWorkerThread();
    // Has the view draw one notification again. Always true.
    bool sendNotificationForIDToUI(const std::string& id);
    void sendAsyncMessageToNE(const std::string& body);
    static std::string showTrayNotification(TrayNotificationData& data);
    void showOSTrayNotificationWithMessage(const std::string& text);

    // --- The quick-start guide.

    std::string getStartGuideContent();
    bool sendGettingStartedGuideWithNotificationsStatus();
    // Stores a step's state under its panel's logic id, or the preference "NotificationsExist" or "IgnoredUpdates".
    // False for any other id.
    bool updateStartGuideContentStatus(const std::string& id, const std::string& value);
    std::string updateAndGetStartGuideContent(const std::string& id);

    CmdCntrClient* getCmdCntrClient() const { return m_cmdCntrClient.get(); }
    NotificationManagerClient* getNotificationManagerClient() const { return m_notificationManagerClient.get(); }

    // Guards the map of thumbnails in flight; usable between `initialize` and `finalize`.
    static PlatformLock m_platLockAssetNotifications;

    DisplayData m_displayData;
    HomeAnalyticsManager m_analyticsManager;
    UserSettings m_userSettings;
    ExpectedAppCounts m_expectedAppCounts;
    const std::unique_ptr<HomePrefsManager> m_prefsManager;
    const std::unique_ptr<NotificationsFilter> m_trayNotificationsFilter;
    const std::unique_ptr<NotificationsFilter> m_timelineNotificationsFilter;
    const std::unique_ptr<ContainerClient> m_containerClient;
    const std::unique_ptr<NotificationsManager> m_notificationsManager;

    // The session.
    std::atomic<bool> m_bSignedIn = false;
    std::atomic<bool> m_bDocumentReady = false;
    std::atomic<bool> m_bTidemillLaunched = true;
    std::atomic<bool> m_bSessionQuitting = false;
    std::atomic<bool> m_bStopLoadingInitialNotifications = false;

    // Feature switches.
    std::atomic<bool> m_bDesignLibraryEnabled = true;
    std::atomic<bool> m_bFilesPanelEnabled = true;
    std::atomic<bool> m_bPrivateCloudEnabled = true;

    // What the view shows, and what a click on a toast may bring up.
    enum class ViewState { Timeline, UpdatesAndRequests };
    std::atomic<ViewState> m_urViewState = ViewState::Timeline;
    std::atomic<PanelToOpen> m_panelToOpen = PanelToOpen::None;  // opened when the view is next ready
    std::atomic<bool> m_bAllowTrayPopup = true;
    std::atomic<bool> m_bOpenURSectionOnTrayAction = true;

    // Set just before `guideClicked` by a click that is no guide click, to suppress the guide's analytics event.
    static inline thread_local bool m_bGuideClickFromAction = false;

private:
    GlobalContext();
    ~GlobalContext();

    // Brings the stop token in line with isSessionRunning.
    void syncStopToken();
    void retireJobPool();
    // Once no download can run.
    void closeDownloadsIfIdle();

    const std::unique_ptr<CmdCntrClient> m_cmdCntrClient;
    const std::unique_ptr<NotificationManagerClient> m_notificationManagerClient;
    const std::unique_ptr<NotificationWorker> m_worker;
    std::unique_ptr<JobManager> m_jobManager;  // guarded by the notification manager's lock
    DownloadFolder m_downloadFolder;

    std::atomic<bool> m_bCanContinueThread = true;  // false during a reset
    mutable TavikUtils::Mutex m_stopSourceLock;     // a leaf
    std::stop_source m_stopSource;                  // guarded by m_stopSourceLock
    RetiredThreads m_retiredThreads;
};

}  // namespace RoriZazurOZ
