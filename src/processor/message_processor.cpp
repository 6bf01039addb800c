// The processor's own life: start-up, shut-down and the end of the process.
#include "processor/message_processor.h"

#include "applet/external_gateway.h"
#include "applet/generation.h"
#include "context/applet_ids.h"
#include "context/global_context.h"
#include "download/http_service_communicator.h"
#include "platform/curl.h"
#include "utils/path_utils.h"
#include "utils/process_end.h"
#include "utils/xml_builder.h"

namespace RoriZazurOZ {
namespace {

// The view, the tray and the badge on the dock show what they get to the user; the host's services keep it.
bool isShownToTheUser(const MessageObject& message) {
    return message.targetID == applets::kHomeView || message.targetID == applets::kTray ||
           (message.targetID == applets::kContainerLogic && message.message == "UpdateDock");
}

}  // namespace

ProcessMessageManager& GetMessageManager() {
    return *DovrelBLMessageProcessor::GetInstance();
}

// Never destroyed: threads that the end of the process leaves inside a call to the host may still reach it.
DovrelBLMessageProcessor* DovrelBLMessageProcessor::GetInstance() {
    static DovrelBLMessageProcessor* const instance = new DovrelBLMessageProcessor;
    return instance;
}

DovrelBLMessageProcessor::DovrelBLMessageProcessor() {
    m_serverTimeLock.init();
}

DovrelBLMessageProcessor::~DovrelBLMessageProcessor() = default;

int DovrelBLMessageProcessor::initialize(const char* argumentXml, InitializationStructure* init) {
    generation::setShownBy(&isShownToTheUser);
    ProcessMessageManager::initialize(argumentXml, init);
    registerHandlers();
    GlobalContext& context = *GlobalContext::GetInstance();
    context.startUp();

    // Registered once, in the first life. The context and the processor are never destroyed.
    static const struct ExitGuard {
        ~ExitGuard() { GetInstance()->stopAtProcessExit(); }
    } exitGuard;

    context.m_displayData.getAllLocalizedStrings(dictionaryPath());
    bindAppsPanelProperties();
    HttpServiceCommunicator::m_platLock.init();
    GlobalContext::m_platLockAssetNotifications.init();
    // A later life, after the host has unloaded the module and loaded it again, is a life like the first.
    m_bFinished = false;
    m_bRunning = true;
    return 1;
}

// Called from inside one of the host's calls, it stops the session but cannot wait for the module's threads, which
// may be waiting for this very thread. The host's next call of it, from a thread of its own, joins them. The first call
// leaves its stop as it ends the running state, so that a later call, whenever it comes, runs or waits for that stop
// before it joins.
int DovrelBLMessageProcessor::finalize(const char* /*text*/) {
    bool bFirst = false;
    {
        const std::scoped_lock ending(m_finalizeLock);
        bFirst = m_bRunning.exchange(false);
        if (bFirst) {
            m_sessionWork.leave(SessionStep::Stop, [] { return false; });
        }
    }
    if (bFirst) {
        // Outside the life-cycle lock: the host may deliver the view's last messages on another thread before it
        // answers.
        TavikUtils::XMLBuilder view("applet");
        view.root().attribute("appletID", applets::kHomeView).attribute("appletVersion", applets::kVersion);
        sendSyncMessageToCore("UnloadApplet", view.compactStr());
    }
    if (ExternalGatewayBase::isInsideHostCall() || m_bFinished) {
        if (bFirst) {
            runLeftWork();
        }
        return 1;
    }
    // The process-wide locks are let go of only once nothing uses them: while other threads go on sending, the next
    // `finalize` or the end of the process does it.
    if (stopAndJoin(false, false) && !m_bFinished.exchange(true)) {
        platform::joinAbandonedLookups();
        HttpServiceCommunicator::m_platLock.deleteLock();
        GlobalContext::m_platLockAssetNotifications.deleteLock();
    }
    return 1;
}

// The host may have torn down whatever stands behind its callbacks by now, so it hears nothing of this stop. The thread
// that ends the process may be one that the module's threads wait for, or be inside a callback itself: what is inside
// a call to the host, or waits for such a thread, is left to the end of the process (utils/process_end.h).
void DovrelBLMessageProcessor::stopAtProcessExit() {
    TavikUtils::process_end::begin();
    disconnectHost();
    m_bRunning = false;
    // After `finalize` there is no session to stop, but what came after it may still run.
    static_cast<void>(stopAndJoin(!m_bFinished, true));
    // The host's threads that are still at work inside the module finish first: what they use, such as the XML
    // library, is taken down after the last exit handler.
    TavikUtils::process_end::awaitCallsIn();
}

std::string DovrelBLMessageProcessor::dictionaryPath() const {
    std::string folder = appletDIR();
    TavikUtils::FileUtils::GetParentDirectory(folder);
    return folder + "/Resources/Dictionary";
}

void DovrelBLMessageProcessor::bindAppsPanelProperties() {
    TavikUtils::XMLBuilder bindings("propertyBindings");
    bindings.root()
        .attribute("targetID", applets::kHomeLogic)
        .attribute("targetVersion", applets::kVersion)
        .attribute("targetInstanceID", appletInstanceID())
        .attribute("targetMessage", "HandleMessagesFromAppsPanel")
        .add("propertyID", "productsAppListChanged")
        .add("propertyID", "UpdatesRequestDone")
        .add("propertyID", "NewAppsRequestDone");
    sendAsyncMessageToCore("RegisterProperties", bindings.str());
}

}  // namespace RoriZazurOZ
