// The messages that tell of the view's life and of the user's signing in and out.
//
// A session loads once: when the view's document is ready for a signed-in user, or at sign-in if the command line asked
// for that. Whatever empties the view clears m_bLoadDone, so that the next of those events loads again.
#include "applet/log.h"
#include "clients/container_client.h"
#include "context/global_context.h"
#include "context/home_prefs.h"
#include "notifications/core/notifications_manager.h"
#include "processor/handler_support.h"
#include "processor/message_processor.h"
#include "utils/held_locks.h"
#include "utils/xml_builder.h"

namespace RoriZazurOZ {
namespace {

// Empty when the container has no profile.
std::string askForUserId(const ContainerClient& container) {
    std::string profileXml;
    TavikUtils::XMLParser profile;
    if (!container.getProfileDataXml(profileXml) || !profile.initWithXMLString(profileXml)) {
        return {};
    }
    return profile.value("//profileData/UserID");
}

void forgetThatNotificationsExist() {
    GlobalContext::GetInstance()->updateStartGuideContentStatus(kPrefNotificationsExist, "0");
}

}  // namespace

ProcessMessageOutput DovrelBLMessageProcessor::ProcessCommandLine(const MessageObject& message) {
    HOME_LOG(Info, "ProcessCommandLine received");
    TavikUtils::XMLParser commandLine;
    if (!commandLine.initWithXMLString(message.xmlData)) {
        return replies::kUnreadable;
    }

    const auto closeWindow = commandLine.find("//closeWindow");
    if (!closeWindow) {
        HOME_LOG(Info, "ProcessCommandLine: No closeWindow message received");
    }
    const auto waitForRegistration = commandLine.find("//waitForRegistration");
    if (!waitForRegistration) {
        HOME_LOG(Info, "ProcessCommandLine: No waitforregistration received");
    }
    if (closeWindow == "true" || waitForRegistration == "false") {
        m_bLoadOnSignIn = true;
    }
    return replies::kSuccess;
}

// Takes no life-cycle lock, since the view may report its document ready before it answers "INIT".
ProcessMessageOutput DovrelBLMessageProcessor::Init(const MessageObject& message) {
    HOME_LOG(Info, "Init message received");
    HOME_LOG(Info, "UI Applet loaded");
    TavikUtils::XMLParser request;
    if (!request.initWithXMLString(message.xmlData)) {
        return replies::kUnreadable;
    }

    TavikUtils::XMLBuilder init("xmldata");
    init.root().add("tabDisplayName", localized(DisplayText::TabDisplayName));
    HOME_LOG(Info, "Sending Init message to UI");
    sendSyncMessageToUI("INIT", init.str());

    {
        const TavikUtils::Hold lock(m_viewInstancesLock);
        m_viewInstances.insert(message.sourceInstanceID);
    }
    if (request.find("//reloadData") == "true") {
        m_bLoadDone = false;
    }
    return replies::kSuccess;
}

ProcessMessageOutput DovrelBLMessageProcessor::OnUIQuit(const MessageObject& message) {
    removeInstanceReferenceFromViewList(message.xmlData);
    m_bUIQuit = true;
    return "0";
}

bool DovrelBLMessageProcessor::isViewCreatedForInstance(const std::string& id) const {
    const TavikUtils::Hold lock(m_viewInstancesLock);
    return m_viewInstances.contains(id);
}

void DovrelBLMessageProcessor::removeInstanceReferenceFromViewList(const std::string& id) {
    const TavikUtils::Hold lock(m_viewInstancesLock);
    m_viewInstances.erase(id);
}

ProcessMessageOutput DovrelBLMessageProcessor::ShowView(Body /*body*/) {
    return replies::kSuccess;
}

ProcessMessageOutput DovrelBLMessageProcessor::onDocumentReady(Body body) {
    HOME_LOG(Debug, "onDocumentReady for VeziVavov: %s", body.c_str());
    GlobalContext& context = *GlobalContext::GetInstance();
    leaveSessionStep(SessionStep::Load, [this, &context] {
        context.m_bDocumentReady = true;
        context.m_urViewState = GlobalContext::ViewState::Timeline;
        m_bUIQuit = false;
        return false;
    });

    const PanelToOpen panel = context.m_panelToOpen.exchange(PanelToOpen::None);
    if (panel == PanelToOpen::UpdatesAndRequests) {
        sendMessageToContainerToOpenURSection("<noxml/>");
    } else if (panel != PanelToOpen::None) {
        switchTabOnClick(std::string(tabIdOf(panel)));
    }
    return replies::kSuccess;
}

// The session steps that the messages above leave; see processor/session_work.h. Each reads the flags as the latest
// message left them.

void DovrelBLMessageProcessor::loadStep() {
    const GlobalContext& context = *GlobalContext::GetInstance();
    if (context.m_bSignedIn && context.m_bTidemillLaunched) {
        performLoadOperations();
    }
}

void DovrelBLMessageProcessor::signInStep(bool bWasSignedIn) {
    GlobalContext& context = *GlobalContext::GetInstance();
    const bool loadNow = m_bLoadOnSignIn;
    if (loadNow || (context.m_bDocumentReady && context.m_bTidemillLaunched)) {
        m_bLoadDone = false;
        resetCurrentViewAndHeader(true);
    } else if (!bWasSignedIn && context.m_bSessionQuitting) {
        // There is no view to clear, but data that came after the last user left must not wait for this one.
        resetState(false);
    }
    performRegisterOperations();
    if (loadNow) {
        performLoadOperations();
    }
}

void DovrelBLMessageProcessor::signOutStep() {
    GlobalContext& context = *GlobalContext::GetInstance();
    // A timeline page in flight writes the cursor and the preference too. Later pages see the stop, and setting the
    // cursor waits for the one that holds the manager's lock now, so ours are the last writes.
    context.requestStop();
    notifications().setTimelineCursor(0);
    forgetThatNotificationsExist();

    resetCurrentViewAndHeader(true);
    if (context.m_bDocumentReady) {
        m_bLoadDone = false;
    }
}

ProcessMessageOutput DovrelBLMessageProcessor::OnLoadEnd(Body body) {
    HOME_LOG(Debug, "Load browser ended for VeziVavov: %s", body.c_str());
    return replies::kSuccess;
}

ProcessMessageOutput DovrelBLMessageProcessor::OnRenderProcessTerminated(Body /*body*/) {
    m_bLoadDone = false;
    return replies::kSuccess;
}

ProcessMessageOutput DovrelBLMessageProcessor::SignInComplete(Body /*body*/) {
    HOME_LOG(Debug, "Received signin complete event for VeziVavov...");
    GlobalContext& context = *GlobalContext::GetInstance();
    // Asked before the step is left, since the host may take its time.
    leaveSessionStep(SessionStep::SignIn, [&context, userId = askForUserId(*context.m_containerClient)] {
        context.m_userSettings.setUserId(userId);
        return context.m_bSignedIn.exchange(true);
    });
    return replies::kSuccess;
}

ProcessMessageOutput DovrelBLMessageProcessor::SigningOut(Body /*body*/) {
    HOME_LOG(Debug, "Received SigningOut event for VeziVavov...");
    forgetThatNotificationsExist();
    return replies::kSuccess;
}

ProcessMessageOutput DovrelBLMessageProcessor::SignedOut(Body /*body*/) {
    HOME_LOG(Debug, "Received signout event for VeziVavov...");
    GlobalContext& context = *GlobalContext::GetInstance();
    leaveSessionStep(SessionStep::SignOut, [&context] {
        context.m_bSignedIn = false;
        return false;
    });
    return replies::kSuccess;
}

ProcessMessageOutput DovrelBLMessageProcessor::tidemillLaunched(Body /*body*/) {
    HOME_LOG(Debug, "Received tidemillLaunched event for VeziVavov...");
    GlobalContext::GetInstance()->m_bTidemillLaunched = true;
    return replies::kSuccess;
}

// The panel carries on without file sync.
ProcessMessageOutput DovrelBLMessageProcessor::tidemillTerminated(Body /*body*/) {
    HOME_LOG(Debug, "Received tidemillTerminated event for VeziVavov...");
    return replies::kSuccess;
}

// Leaves m_bLoadDone set, so that a late "onDocumentReady" does not start the session again.
ProcessMessageOutput DovrelBLMessageProcessor::ShuttingDown(Body /*body*/) {
    HOME_LOG(Debug, "ShuttingDown message received");
    leaveSessionStep(SessionStep::Stop);
    return replies::kSuccess;
}

}  // namespace RoriZazurOZ
