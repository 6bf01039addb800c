// Stateless operations of the notification core.
#pragma once

#include <string>
#include <string_view>

#include "notifications/core/accept_reject.h"
#include "utils/http/http_connector.h"

namespace RoriZazurOZ {

class NotificationBase;

namespace NotificationsUtil {

// --- Routing.

bool getIfTimelineNotification(const std::string& type, const std::string& subType);
bool getIfUpdatesAndRequestsNotification(const std::string& type, const std::string& subType);

// --- Admission. With no lock held, each call asks the host for the user's show-switch.

// By kind alone.
bool getIfNotificationToBeShownOnUI(const std::string& type, const std::string& subType);
bool getIfNotificationToBeShownOnOSTray(const std::string& type, const std::string& subType);
// By kind and by the object's own opinion. Needs the notification manager's lock.
bool getIfNotificationToBeShownOnUI(const NotificationBase& notification);
bool getIfNotificationToBeShownOnOSTray(const NotificationBase& notification);
// The show-switches are asked for with no lock held; under a lock the last answers hold. These ask, before a lock is
// taken to file notifications: every timeline switch, or both switches of one type.
void refreshTimelineSwitches();
void refreshSwitchesOf(const std::string& type);

// --- Toasts and texts.

// Sets `groupKey`. True when toasts of that key are merged; `message`, with "{0}" for the count, and `title` then hold
// the merged texts.
bool getGroupedOSTrayNotificationMessage(const NotificationBase* notification, std::string& message, std::string& title,
                                         std::string& groupKey);

// Escapes & " ' < and > in place. Always true.
bool encode(std::string& text);
// The same as a copy, and its inverse.
std::string encoded(std::string_view text);
std::string decoded(std::string_view text);

// Removes script elements in place; this is no general sanitiser. False only for well-formed XML that had none.
bool escapeHTMLString(std::string& html);

// --- Invitations. Both block for up to the time-out of an HTTP request, and send `details` as they stand, so the
// caller first puts in the token with addAccessToken.

// Checks that the network is reachable, then asks the view to run the request, in a message that the host is asked
// not to log. False if it was not handed over.
bool sendAcceptOrRejectCallToUI(const std::string& id, const NotificationAcceptRejectUrlDetails& details);

// Runs the request itself, with `body` in place of the record's. A reset of the session cuts it short.
TavikUtils::HTTPConnectorResponse sendAcceptOrRejectCallToUIViaHttpConnector(
    const std::string& id, const NotificationAcceptRejectUrlDetails& details, const std::string& body);

}  // namespace NotificationsUtil
}  // namespace RoriZazurOZ
