// The container's menu and tab, the Apps panel's announcements, and which of its two lists the view shows.
#include "applet/log.h"
#include "context/applet_ids.h"
#include "context/global_context.h"
#include "context/header_and_badge.h"
#include "notifications/core/actions.h"
#include "notifications/core/notifications_manager.h"
#include "processor/handler_support.h"
#include "processor/message_processor.h"
#include "utils/string_conversions.h"
#include "utils/xml_builder.h"

namespace RoriZazurOZ {
namespace {

// The menu entry that opens the invitations: the name under which its click comes back, and its place in the menu.
constexpr const char* kInvitesMenuContext = "ViewUR";
constexpr const char* kInvitesMenuOrder = "65";

// Updates and new apps are announced in an element of the same name.
void noteAnnouncedCount(ExpectedAppCounts::Kind kind, const TavikUtils::XMLParser& change) {
    // The parentheses make [1] pick the first match in the whole document rather than the first
    // under each parent. Without a count attribute nothing is announced, and the earlier
    // expectation stays as it was.
    if (const auto count = change.find("(//propertyChange/data/updatesAvailableRequest)[1]/@count")) {
        GlobalContext::GetInstance()->m_expectedAppCounts.announce(kind, StringUtils::NativeStringToInt(*count));
        HOME_LOG(Debug, "HandleMessagesFromAppsPanel....Updates count : %s", count->c_str());
    }
}

}  // namespace

// Waits for the container's answer, since the reply depends on it. The entry is in the menu in
// either case; a refusal or an unfinished load only turns its "enabled" to false. Any answer other
// than "false", an empty one included, counts as permission.
ProcessMessageOutput DovrelBLMessageProcessor::GetMenuList(Body /*body*/) {
    const bool allowed =
        sendSyncMessageToApplet(applets::kContainerUi, applets::kVersion, "ShouldEnableUR", "") != "false";
    HOME_LOG(Debug, "GetMenuList: menu is %s from container", allowed ? "enabled" : "disabled");
    const bool enabled = allowed && m_bLoadDone;
    HOME_LOG(Debug, "GetMenuList: m_bLoadDone is %s", enabled ? "true" : "false or menu disabled from container");

    TavikUtils::XMLBuilder menu("menuItemList");
    menu.root()
        .child("menuitem")
        .add("context", kInvitesMenuContext)
        .add("enabled", TavikUtils::BoolText(enabled))
        .add("displayText", localized(DisplayText::MenuViewInvites))
        .add("order", kInvitesMenuOrder);
    return menu.str();
}

// Replies with success for every click, also for one that is not XML or that belongs to another
// menu entry; those are ignored. The context compared here is the one that GetMenuList put into
// the entry.
ProcessMessageOutput DovrelBLMessageProcessor::ContainerMenuItemClicked(Body body) {
    HOME_LOG(Debug, "Menu Item Clicked");
    TavikUtils::XMLParser click;
    if (click.initWithXMLString(body) && click.find("//context") == kInvitesMenuContext) {
        showHeaderIfInvitationsWait();
        sendMessageToContainerToOpenURSection("<noxml/>");
    }
    return replies::kSuccess;
}

ProcessMessageOutput DovrelBLMessageProcessor::GetTabDisplayName(Body /*body*/) {
    return localized(DisplayText::TabDisplayName);
}

ProcessMessageOutput DovrelBLMessageProcessor::HandleMessagesFromAppsPanel(Body body) {
    HOME_LOG(Debug, "HandleMessagesFromAppsPanel....%s", body.c_str());
    TavikUtils::XMLParser change;
    if (!change.initWithXMLString(body)) {
        return replies::kFailure;
    }

    // An absent property compares unequal to both names, so it falls through to the reply. That
    // reply is a failure only when the property is missing: one with an unfamiliar name succeeds
    // without any effect.
    const auto property = change.find("//propertyChange/propertyID");
    if (property == "UpdatesRequestDone") {
        noteAnnouncedCount(ExpectedAppCounts::Kind::Updates, change);
    } else if (property == "NewAppsRequestDone") {
        noteAnnouncedCount(ExpectedAppCounts::Kind::NewApps, change);
    }
    return replies::outcome(property.has_value());
}

// Records which list the view shows. "0" in ShowView means the timeline, and any other value means
// updates and requests. A body that is not XML or has no ShowView leaves the recorded state alone
// and still succeeds.
ProcessMessageOutput DovrelBLMessageProcessor::ShowUpdatesAndRequestsView(Body body) {
    HOME_LOG(Debug, "DovrelBLMessageProcessor::ShowUpdatesAndRequestsView...%s", body.c_str());
    using ViewState = GlobalContext::ViewState;
    GlobalContext& context = *GlobalContext::GetInstance();

    TavikUtils::XMLParser report;
    if (const auto show = report.initWithXMLString(body) ? report.find("//ShowView") : std::nullopt) {
        // Happens for a switch in either direction, and before the refresh below, so that the
        // refresh already finds the requests viewed.
        notifications().MarkAllRequestsAsViewed();
        if (*show == "0") {
            refreshHeaderAndBadge({
                .shown = "Request to switch view to timeline view. Sending header text to container",
                .cleared = "Request to switch view to timeline view. Sending NONE state to container...",
            });
            context.m_urViewState = ViewState::Timeline;
        } else {
            context.m_urViewState = ViewState::UpdatesAndRequests;
        }
    }

    // Judged by the recorded state and not by this message, so a body without ShowView also
    // reports a visit while updates and requests are the current list.
    if (context.m_urViewState == ViewState::UpdatesAndRequests) {
        reportEvent({.eventCode = "VOSK_UC_VISITS"});
    }
    return replies::kSuccess;
}

ProcessMessageOutput DovrelBLMessageProcessor::DebugMessageHandler(Body /*body*/) {
    return replies::kSuccess;
}

}  // namespace RoriZazurOZ
