// Receives every message of the host and drives the session: start-up, sign-in, load, sign-out and shut-down.
//
// One process-wide object. Handlers run on the host thread that delivered the message, several at a time; each group
// of them has a source file of its own. Any thread may call the public operations.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "applet/process_message_manager.h"
#include "context/panels.h"
#include "jobs/platform_lock.h"
#include "processor/session_work.h"
#include "utils/event.h"
#include "utils/held_locks.h"
#include "utils/process_end.h"

namespace RoriZazurOZ {

class DovrelBLMessageProcessor final : public ProcessMessageManager {
public:
    static DovrelBLMessageProcessor* GetInstance();

    int initialize(const char* argumentXml, InitializationStructure* init) override;
    // No load starts afterwards, and a second call does nothing.
    int finalize(const char* text) override;

    // Asks every loop of the session to stop, and hands the time-string thread over to be joined later. Always true.
    bool resetThreadHandles();

    // The folder of the module's dictionaries, for the localisation service.
    std::string dictionaryPath() const;
    // Milliseconds since the epoch by the server's clock, or by the local one until the server has reported.
    std::int64_t serverNowMs() const;

    // --- To the view. Nothing is sent while it has quit; see also context/view_message.h.

    bool hasViewQuit() const { return m_bUIQuit; }
    void contentForHTML(const std::string& envelope, bool async);
    // The same for an envelope that is already taken apart; `htmlData` is well-formed and goes out as it is. One that
    // carries a secret goes with `mayBeLogged` false.
    void sendToView(const std::string& name, std::string htmlData, bool mayBeLogged = true);
    // Each returns the host's reply, and sends even while the view has quit. A body that is not XML goes out empty.
    ProcessMessageOutput sendSyncMessageForUI(const std::string& name, const std::string& body);
    ProcessMessageOutput sendAsyncMessageForUI(const std::string& name, const std::string& body);
    void switchTabOnClick(const std::string& panelId);
    void headerBarMessage(const std::string& text, int colour);
    void sendMessageToContainerToOpenURSection(const std::string& note);
    void switchToTimelineAndShowVeziVavov();
    // Asks the host to create the view again, if it has given a parent view to create it in.
    void reloadHtml(bool reloadData);

    bool isViewCreatedForInstance(const std::string& id) const;
    void removeInstanceReferenceFromViewList(const std::string& id);

    // Marks the guide step of the tab named by the body's `TabId` as done, and switches to that tab if asked.
    ProcessMessageOutput guideClicked(const std::string& body, bool switchTab);
    // Switches to a panel on behalf of a notification: its guide step is done, but no guide event is reported.
    void openPanelFromAction(PanelToOpen panel);
    // If the view has quit and the clicked toast may bring it up, has `panel` opened once the view is ready again.
    // Returns whether it does.
    bool rememberPanelForClosedView(PanelToOpen panel);

    // --- To the host's services. Those with a result return the host's reply.

    std::string sendSyncMessageToACE(const std::string& message, const std::string& body);
    std::string sendSyncMessageToUI(const std::string& message, const std::string& body);
    std::string sendAsyncMessageToUI(const std::string& message, const std::string& body);
    std::string sendSyncMessageToPrefManager(const std::string& message, const std::string& body);
    std::string sendAsyncMessageToCmdCntr(const std::string& message, const std::string& body);
    std::string sendSyncMessageToPYX(const std::string& message, const std::string& body);
    std::string sendAsyncMessageToPYX(const std::string& message, const std::string& body);
    std::string sendAsyncMessageToAppletMT(const std::string& targetID, const std::string& targetVersion,
                                           const std::string& message, const std::string& body, bool mainThread);
    // Has the notification engine give a notification a new state on the server.
    void sendMessageToZEBToUpdateNotificationState(const std::string& id, const std::string& state);
    // Shows the container's network-error alert without a retry button.
    void PYX_NETWORK_ERROR_WithoutCallback(const std::string& text);
    // Fonts need nothing of this module beyond their notifications.
    void ProcessFonts(const std::string& /*text*/) {}

private:
    using Reply = ProcessMessageOutput;
    using Body = const std::string&;

    DovrelBLMessageProcessor();
    ~DovrelBLMessageProcessor() override;

    // message_processor.cpp
    void bindAppsPanelProperties();
    void stopAtProcessExit();

    // message_table.cpp
    static void registerHandlers();

    // session.cpp. All need m_lifeCycleLock and are always true.
    bool performRegisterOperations();
    bool performLoadOperations();
    bool resetState(bool full);
    bool resetCurrentViewAndHeader(bool full);
    // Waits until the threads that resets have asked to end are joined. Only `finalize` from a thread of the host and
    // the end of the process call it, with no lock held: any other thread of the host may be one that a module
    // thread's call waits for. Inside a call to the host it does nothing, but at the end of the process, which leaves
    // only the threads that are held (utils/process_end.h). Otherwise the reaper joins them. What other
    // threads hand over meanwhile goes to a new reaper with `bRestart`, and is otherwise left for the end of the
    // process.
    void joinRetiredThreads(bool bRestart);

    // time_string_thread.cpp. Starting and retiring need m_lifeCycleLock.
    void startTimeStringThread();
    void retireTimeStringThread();
    void ThreadProcUpdateTimeStamp(std::stop_token stop);

    // view_senders.cpp
    std::string deliverToView(const std::string& name, std::string htmlData, bool async, bool mayBeLogged = true);

    // engine_requests.cpp
    void registerMessagesWithCmdCntr();
    bool registerMessagesWithNE();

    // session_handlers.cpp
    Reply ProcessCommandLine(const MessageObject& message);
    Reply Init(const MessageObject& message);
    Reply OnUIQuit(const MessageObject& message);
    Reply ShowView(Body body);
    Reply onDocumentReady(Body body);
    Reply OnLoadEnd(Body body);
    Reply OnRenderProcessTerminated(Body body);
    Reply SignInComplete(Body body);
    Reply SigningOut(Body body);
    Reply SignedOut(Body body);
    Reply tidemillLaunched(Body body);
    Reply tidemillTerminated(Body body);
    Reply ShuttingDown(Body body);

    // network_handlers.cpp
    Reply PYX_NETWORK_ERROR(Body body);
    Reply PYX_NETWORK_ERROR_RETRY(Body body);
    Reply proxyCredentialsUpdated(Body body);

    // engine_handlers.cpp
    Reply NotificationTimeline(Body body);
    Reply NotificationUpdatesRequests(Body body);
    Reply NotificationTimelineData(Body body);
    Reply NotificationUpdatesData(Body body);
    Reply NotificationGroupLoadTimeline(Body body);
    Reply NotificationGroupLoadUpdatesRequests(Body body);
    Reply NotificationGroupLoadHistory(Body body);
    Reply ServerTimeStamp(Body body);

    // action_handlers.cpp
    Reply timelineViewOSTrayAction(Body body);
    Reply updateRequestViewOSTrayAction(Body body);
    Reply timelineViewAction(Body body);
    Reply updateRequestViewAction(Body body);
    Reply getHistoricalNotifications(Body body);
    Reply UpdateAllClicked(Body body);
    Reply UpdateAllNewAppClicked(Body body);
    Reply HandleAcceptRejectViaHttp(Body body);
    Reply ChangeNotificationState(Body body);
    Reply ErrorAcceptReject(Body body);

    // guide_handlers.cpp
    Reply UpdatePanelsVisitedStatus(Body body);
    Reply guideClickedFromUI(Body body);
    Reply skipGuideClicked(Body body);
    Reply ActivityFeedEmptyViewAction(Body body);
    void completeGuideStep(const std::string& tabId, bool switchTab);

    // container_handlers.cpp
    Reply GetMenuList(Body body);
    Reply ContainerMenuItemClicked(Body body);
    Reply GetTabDisplayName(Body body);
    Reply HandleMessagesFromAppsPanel(Body body);
    Reply ShowUpdatesAndRequestsView(Body body);
    Reply DebugMessageHandler(Body body);

    // user_context_handlers.cpp
    Reply UserContextData(Body body);
    Reply UpdateCloudList(Body body);

    // session.cpp and session_work.h. A session message leaves a step, which runs as session work: one step at a time,
    // in the order in which the messages came, with no lock of the module held, and none that a later one makes moot.
    // No thread waits for another to finish its session work: one that finds another thread at it leaves its step to
    // that thread, which runs it once it has done its own. A step that a callback leaves on the thread that runs
    // session work waits likewise until the step under way is done. A thread of the host runs only the steps that
    // stand for messages left before it took the work up, so that other threads cannot keep it for as long as they go
    // on leaving more: it hands the rest to the courier, a thread of the module's own. Only `finalize` from a thread of
    // the host, and the end of the process, wait: for what was left before them, and their own stop.
    template <typename Record>
    void leaveSessionStep(SessionStep step, Record record) {
        m_sessionWork.leave(step, std::move(record));
        runLeftWork();
    }
    void leaveSessionStep(SessionStep step) {
        leaveSessionStep(step, [] { return false; });
    }
    void runLeftWork();
    void runStep(const LeftStep& left);
    void runStepsUpTo(std::uint64_t number);
    // False if no courier could be started.
    bool handLeftWorkToCourier();
    void runAsCourier();
    void joinCourier();
    // For `finalize` from a thread of the host and for the end of the process: leaves a stop if `bStop`, runs what was
    // left until then, and joins the module's threads. False if other threads of the host have meanwhile left work that
    // still goes on, which may use what the module shares across sessions.
    bool stopAndJoin(bool bStop, bool bExiting);
    // session_handlers.cpp: the steps.
    void loadStep();
    void signInStep(bool bWasSignedIn);
    void signOutStep();

    // Held by the thread that runs session work. Only `finalize` waits for it, so it is not among the counted locks:
    // the host may be called while it is held.
    TavikUtils::process_end::HolderMutex m_lifeCycleLock;
    SessionWork m_sessionWork;
    // Never held while the host is called or a thread is joined.
    std::mutex m_courierLock;
    std::thread m_courier;               // guarded by m_courierLock; the latest, running or ended
    bool m_bCourierRunning = false;      // guarded by m_courierLock; m_courier has not yet found nothing to take
    std::thread::id m_succeededCourier;  // guarded by m_courierLock; the last courier that started its successor
    std::thread m_timeStringThread;      // guarded by m_lifeCycleLock
    TavikUtils::TavikEventsIntl m_timeStringEvent;

    // Held only while `finalize` ends the running state and leaves its stop, so that no later `finalize` can find the
    // state ended and the stop not yet left.
    std::mutex m_finalizeLock;
    std::atomic<bool> m_bRunning = false;       // from `initialize` to `finalize`; lowered under m_finalizeLock
    std::atomic<bool> m_bFinished = false;      // `finalize` has joined every thread and freed the process-wide locks
    std::atomic<bool> m_bLoadDone = false;      // the view has been given this session's data
    std::atomic<bool> m_bLoadOnSignIn = false;  // the load does not wait for the view
    std::atomic<bool> m_bUIQuit = false;
    void* const m_parentViewPtr = nullptr;  // no message of the host carries one

    mutable TavikUtils::Mutex m_viewInstancesLock;  // a leaf
    std::set<std::string> m_viewInstances;          // guarded by m_viewInstancesLock

    // The server's last report of its time, and the local time at which it came.
    mutable PlatformLock m_serverTimeLock;  // a leaf; guards the next two
    std::int64_t m_serverTimestamp = 0;
    std::int64_t m_serverTimestampLocalTime = 0;
};

}  // namespace RoriZazurOZ
