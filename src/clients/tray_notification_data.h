#pragma once

#include <string>

#include "clients/action_receiver_client_info.h"

namespace RoriZazurOZ {

// A notification in the system tray. Reading never fails; see clients/record_form.h.
struct TrayNotificationData {
    enum class NotificationIconType { Info, Warning, Error, App };

    TrayNotificationData() = default;
    explicit TrayNotificationData(const std::string& xml);
    std::string toXmlString() const;

    static NotificationIconType getIconTypeFromString(const std::string& text);
    static std::string getStringOfIconType(NotificationIconType value);

    bool operator==(const TrayNotificationData&) const = default;

    NotificationIconType iconType = NotificationIconType::Info;
    std::string message;
    std::string title;
    std::string onActionMessage;
    std::string context;  // comes back with onActionMessage
    ActionReceiverClientInfo receiver;
    bool contextHasLocalizationInfo = false;
};

}  // namespace RoriZazurOZ
