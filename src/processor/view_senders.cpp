// The road to the panel's view.
#include <utility>

#include "applet/log.h"
#include "context/applet_ids.h"
#include "context/global_context.h"
#include "context/view_message.h"
#include "processor/message_processor.h"
#include "utils/string_conversions.h"

namespace RoriZazurOZ {
namespace {

// Empty when `body` is not XML.
std::string reserialised(const std::string& body) {
    TavikUtils::XMLParser parser;
    std::string text;
    if (parser.initWithXMLString(body)) {
        parser.getXMLString(text);
    }
    return text;
}

bool showsUpdatesAndRequests() {
    return GlobalContext::GetInstance()->m_urViewState == GlobalContext::ViewState::UpdatesAndRequests;
}

}  // namespace

void DovrelBLMessageProcessor::contentForHTML(const std::string& envelope, bool async) {
    TavikUtils::XMLParser parser;
    if (m_bUIQuit || !parser.initWithXMLString(envelope)) {
        return;
    }
    const auto name = parser.find("//htmlContent/messageName");
    TavikUtils::XMLNode* data = parser.getNodeForXQuery("//htmlContent/htmlData");
    std::string body;
    if (name && data && parser.getXMLStringOfNode(data, body)) {
        deliverToView(*name, reserialised(body), async);
    }
}

void DovrelBLMessageProcessor::sendToView(const std::string& name, std::string htmlData, bool mayBeLogged) {
    if (!m_bUIQuit) {
        deliverToView(name, std::move(htmlData), true, mayBeLogged);
    }
}

ProcessMessageOutput DovrelBLMessageProcessor::sendSyncMessageForUI(const std::string& name, const std::string& body) {
    return deliverToView(name, reserialised(body), false);
}

ProcessMessageOutput DovrelBLMessageProcessor::sendAsyncMessageForUI(const std::string& name, const std::string& body) {
    return deliverToView(name, reserialised(body), true);
}

// The view knows the module by its fixed id, whatever the start-up arguments called it.
std::string DovrelBLMessageProcessor::deliverToView(const std::string& name, std::string htmlData, bool async,
                                                    bool mayBeLogged) {
    MessageObject message = MessageObject::forApplet(applets::kHomeView, applets::kVersion, name, std::move(htmlData));
    message.setSender(applets::kHomeLogic, applets::kVersion, appletInstanceID());
    message.isAsync = async;
    message.enableLog = mayBeLogged;
    return getExternalGateway()->sendMessageToHost(message);
}

void DovrelBLMessageProcessor::switchTabOnClick(const std::string& panelId) {
    ViewMessage message("SwitchTabOnClick");
    message.data().add("panelId", panelId);
    message.send();
}

void DovrelBLMessageProcessor::headerBarMessage(const std::string& text, int colour) {
    ViewMessage message("ShowHeaderBar");
    message.data().add("headerText", text).add("headerColor", std::to_string(colour));
    message.send();
}

void DovrelBLMessageProcessor::sendMessageToContainerToOpenURSection(const std::string& note) {
    HOME_LOG(Debug, "DovrelBLMessageProcessor::sendMessageToContainerToOpenURSection : %s", note.c_str());
    if (showsUpdatesAndRequests()) {
        HOME_LOG(Debug,
                 "DovrelBLMessageProcessor::sendMessageToContainerToOpenURSection : Already in UR view. Ignoring");
        return;
    }
    ViewMessage("MSG_WILL_SHOW_UR").send();
}

void DovrelBLMessageProcessor::switchToTimelineAndShowVeziVavov() {
    HOME_LOG(Debug, "DovrelBLMessageProcessor::switchToTimelineAndShowVeziVavov");
    if (showsUpdatesAndRequests()) {
        ViewMessage("HideUR").send();
    }
    ViewMessage("SwitchToVeziVavov").send();
    rememberPanelForClosedView(PanelToOpen::Home);
}

bool DovrelBLMessageProcessor::rememberPanelForClosedView(PanelToOpen panel) {
    GlobalContext& context = *GlobalContext::GetInstance();
    if (!context.m_bAllowTrayPopup || !m_bUIQuit) {
        return false;
    }
    context.m_panelToOpen = panel;
    return true;
}

void DovrelBLMessageProcessor::reloadHtml(bool reloadData) {
    if (!m_parentViewPtr) {
        return;
    }
    std::string handle;
    StringUtils::PtrToNativeStr(m_parentViewPtr, handle);
    const std::string parent = "<parentViewPtr>" + handle + "</parentViewPtr>";

    MessageObject message;
    message.targetType = kTargetApplet;
    message.targetID = appletID();
    message.targetVersion = appletVersion();
    message.targetInstanceID = appletInstanceID();
    message.message = "CreateView";
    message.xmlData = reloadData ? "<xmldata>" + parent + "<reloadData>true</reloadData></xmldata>" : parent;
    message.isAsync = true;
    message.mainThread = true;
    sendMessage(message);
}

}  // namespace RoriZazurOZ
