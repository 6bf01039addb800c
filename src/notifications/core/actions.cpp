#include "notifications/core/actions.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "clients/container_client.h"
#include "context/dovrel_utils.h"
#include "context/global_context.h"
#include "notifications/core/notification_base.h"
#include "processor/message_processor.h"
#include "utils/held_locks.h"
#include "utils/string_conversions.h"
#include "utils/text_operations.h"
#include "utils/xml_parser.h"

namespace RoriZazurOZ {
namespace {

struct InvitationWording {
    const char* eventCode;
    const char* action;
};

InvitationWording wordingOf(InvitationAction action) {
    switch (action) {
        case InvitationAction::Accept:
            return {"VOSK_UC_ACCEPT_REQUEST", "Accept"};
        case InvitationAction::Reject:
            return {"VOSK_UC_REJECT_REQUEST", "Ignore"};
        case InvitationAction::Other:
            break;
    }
    return {"VOSK_UC_ACTION_TYPE", "Other"};
}

}  // namespace

std::string htmlLink(const std::string& id, const std::string& html) {
    return "<a id=\"" + id + "\">" + html + "</a>";
}

std::string htmlStrong(const std::string& html) {
    return "<strong>" + html + "</strong>";
}

std::optional<ItemAction> ItemAction::parse(const std::string& actionXml) {
    TavikUtils::XMLParser parser;
    if (!parser.initWithXMLString(actionXml)) {
        return std::nullopt;
    }
    return ItemAction{parser.find("//actionMessage/itemIndex")};
}

std::optional<std::string> clickedLink(const std::string& actionXml) {
    return ItemAction::parse(actionXml).value_or(ItemAction{}).itemIndex;
}

std::optional<int> leadingNumber(const std::string& itemIndex) {
    std::string_view digits = itemIndex;
    digits.remove_prefix(std::min(digits.find_first_not_of(" \t\r\n"), digits.size()));
    if (digits.starts_with('+') || digits.starts_with('-')) {
        digits.remove_prefix(1);
    }
    if (digits.empty() || !StringUtils::IsAsciiDigit(digits.front())) {
        return std::nullopt;
    }
    return StringUtils::NativeStringToInt(itemIndex);
}

// A click runs under the notification manager's lock, so the jump, which asks the host twice and may raise an alert,
// is made once the click has let go of it. The click's outcome does not wait for it: a jump that fails tells the user.
bool openThroughLogin(const std::string& url, const LoginJump& jump) {
    KyrJumpUrlData data;
    data.clientId = jump.clientId;
    data.redirectURI = url;
    data.scope = jump.scope;
    data.responseType = jump.responseType;

    auto open = [data = std::move(data), withProxy = jump.withProxyCredentials]() mutable {
        ProxyCredentials proxy;
        if (withProxy && GlobalContext::GetInstance()->m_containerClient->getProxyCredentials(proxy)) {
            data.proxyUserName = proxy.userName;
            data.proxyPassword = proxy.password;
        }
        return DovrelUtils::launchKyrJumpURL(data);
    };
    if (TavikUtils::HeldLocks::mayCallHost()) {
        return open();
    }
    TavikUtils::HeldLocks::afterRelease(std::move(open));
    return true;
}

bool openGalvoroPage(const std::string& url) {
    if (url.empty()) {
        return false;
    }
    NotificationBase::launchGalvoroJumpUrl(url);
    return true;
}

bool openPanelFromToast(PanelToOpen panel) {
    DovrelBLMessageProcessor& processor = *DovrelBLMessageProcessor::GetInstance();
    processor.openPanelFromAction(panel);
    return processor.rememberPanelForClosedView(panel);
}

void reportEvent(Analytics::WexEvent event) {
    GlobalContext::GetInstance()->m_analyticsManager.sendAnalyticsData(std::move(event));
}

Analytics::WexEvent feedReadEvent(const std::string& feedType) {
    Analytics::WexEvent event;
    event.eventCode = "VOSK_HOME_FEED_READ";
    event.params = {{"VOSK_NotificationType", "TimeLineEntry"}, {"VOSK_newsFeed_type", feedType}};
    return event;
}

Analytics::WexEvent invitationEvent(InvitationAction action, const std::string& feedType,
                                    const std::string& requestType) {
    const InvitationWording wording = wordingOf(action);
    Analytics::WexEvent event;
    event.eventCode = wording.eventCode;
    event.params = {{"VOSK_newsFeed_type", feedType},
                    {"VOSK_ActionOnRequests", wording.action},
                    {"VOSK_NotificationType", "RequestForAction"},
                    {"VOSK_CollabType", requestType}};
    return event;
}

}  // namespace RoriZazurOZ
