// What a click on an offer does.
#include <optional>
#include <utility>

#include "applet/log.h"
#include "context/applet_ids.h"
#include "context/global_context.h"
#include "context/home_prefs.h"
#include "notifications/apps/app_offer.h"
#include "notifications/core/actions.h"
#include "processor/message_processor.h"

namespace RoriZazurOZ {
namespace {

constexpr const char* kActionProperty = "userActionProperty";

// Unlike a click on a toast, this counts as a click in the quick-start guide.
void switchToAppsTab() {
    TavikUtils::XMLBuilder click("data");
    click.root().add("TabId", std::string(tabIdOf(PanelToOpen::Apps)));
    DovrelBLMessageProcessor::GetInstance()->guideClicked(click.compactStr(), true);
}

}  // namespace

bool AppOfferNotification::takeActionOnItem(const std::string& actionXml) {
    const std::optional<std::string> itemIndex = clickedLink(actionXml);
    const std::optional<int> number = itemIndex ? leadingNumber(*itemIndex) : std::nullopt;
    if (!number) {
        return itemIndex.has_value();
    }
    switch (const auto link = static_cast<Link>(*number)) {
        case Link::Ignore:
            ignore();
            break;
        case Link::Install:
            install();
            break;
        case Link::Cancel:
            cancel();
            break;
        case Link::AppsTab:
            switchToAppsTab();
            break;
        default:
            followLink(link);
    }
    return true;
}

bool AppOfferNotification::takeActionOnOSTrayItem(const std::string& /*actionXml*/) {
    if (openPanelFromToast(PanelToOpen::Apps)) {
        GlobalContext::GetInstance()->m_bOpenURSectionOnTrayAction = false;
    }
    return true;
}

void AppOfferNotification::install() {
    if (m_state == states::kInProgress) {
        HOME_LOG(Debug, "%s... But update already in progress... : %s.", m_kind.installLog, m_notificationId.c_str());
        return;
    }
    const bool retry = m_installation.outcome == Outcome::Failed;
    sendUserAction(kActionProperty, retry ? "retry" : m_kind.installMode, m_kind.installLog);
}

void AppOfferNotification::ignore() {
    sendUserAction(m_kind.ignoreProperty, nullptr, "user selected to ignore an update");
    GlobalContext::GetInstance()->m_prefsManager->ignoreUpdate(m_updateContext);
    reportAction("Ignore");
}

void AppOfferNotification::cancel() {
    sendUserAction(kActionProperty, "cancel", "user selected to cancel an update");
    reportAction(m_kind.cancelEvent);
}

void AppOfferNotification::sendUserAction(const char* propertyId, const char* componentMode, const char* logWords) {
    TavikUtils::XMLBuilder change("propertyChange");
    change.root().add("propertyID", propertyId);
    const TavikUtils::XMLElement arguments = change.root().child("data").child("applet").child("CommandLineArguments");
    arguments.add("context", m_updateContext).add("event", "click");
    if (componentMode != nullptr) {
        arguments.add("componentMode", componentMode);
    }

    const std::string body = change.str();
    DovrelBLMessageProcessor::GetInstance()->sendAsyncMessageToApplet(applets::kAppsPanelLogic, applets::kVersion,
                                                                      "UserAction", body);
    HOME_LOG(Debug, "%s...Sending message to Apps BL : %s.", logWords, body.c_str());
    m_state = states::kInProgress;
}

void AppOfferNotification::reportAction(const char* action) const {
    Analytics::WexEvent event;
    event.eventCode = "VOSK_UC_ACTION_TYPE";
    event.params = {{"VOSK_newsFeed_type", m_kind.feedType},
                    {"VOSK_ActionOnApps", action},
                    {"VOSK_NotificationType", "RequestForAction"},
                    {"VOSK_CollabType", "App_Updates"}};
    reportEvent(std::move(event));
}

void AppOfferNotification::openPage(const std::string& url) {
    if (!url.empty()) {
        openThroughLogin(url);
    }
}

}  // namespace RoriZazurOZ
