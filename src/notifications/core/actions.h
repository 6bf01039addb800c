// What the families of notifications have in common when the user clicks.
#pragma once

#include <optional>
#include <string>

#include "context/analytics.h"
#include "context/panels.h"

namespace RoriZazurOZ {

// A link in message HTML. The view reports its id as the `itemIndex` of a click.
std::string htmlLink(const std::string& id, const std::string& html);
// What stands in for a link that has nowhere to go.
std::string htmlStrong(const std::string& html);

// What the view reports for a click on the picture of the person in an item.
inline constexpr const char* kAvatarLink = "10";

// The body of a click in the view.
struct ItemAction {
    // nullopt when the body is not XML.
    static std::optional<ItemAction> parse(const std::string& actionXml);

    // The text of the clicked link's id, if the body has one.
    std::optional<std::string> itemIndex;
};

// The `itemIndex` of a click. nullopt when the body has none or is not XML.
std::optional<std::string> clickedLink(const std::string& actionXml);

// The number that `itemIndex` begins with. nullopt when there is none, which must not be taken for button 0.
std::optional<int> leadingNumber(const std::string& itemIndex);

// Who the module is to the login service when it opens a page.
struct LoginJump {
    std::string clientId = "WjxpcpqQkd7";
    std::string scope = "openid,zephyra,read_organizations,additional_info.screen_name,additional_info.secondary_email";
    std::string responseType = "code";
    bool withProxyCredentials = true;
};

// Opens `url` signed in. False once the user has been told of a network or proxy failure. A thread that holds a lock
// opens it once it has let go of its last one, and is told true.
bool openThroughLogin(const std::string& url, const LoginJump& jump = {});

// Opens a page of Galvoro. False only when `url` is empty: a launch that was tried counts as done.
bool openGalvoroPage(const std::string& url);

// Switches to a panel for a clicked toast. True if the view has quit and will open that panel once it is back.
bool openPanelFromToast(PanelToOpen panel);

void reportEvent(Analytics::WexEvent event);

// The user acted on a timeline entry.
Analytics::WexEvent feedReadEvent(const std::string& feedType);

// The user acted on an invitation.
enum class InvitationAction { Accept, Reject, Other };
Analytics::WexEvent invitationEvent(InvitationAction action, const std::string& feedType,
                                    const std::string& requestType);

}  // namespace RoriZazurOZ
