#pragma once

#include <string>

#include "clients/action_receiver_client_info.h"

namespace RoriZazurOZ {

// An alert in the container's window. Reading never fails; see clients/record_form.h.
struct AlertData {
    // How the window is covered behind the alert.
    enum class ScrimType { Modal, HideModal, HideNoNetwork, NoNetwork, SignIn, Generic, NoNetworkRetryAfter };
    enum class AlertIconType { Warn, Panel };

    AlertData() = default;
    explicit AlertData(const std::string& xml);
    std::string toXmlString() const;

    static ScrimType getScrimTypeFromString(const std::string& text);
    static std::string getStringOfScrimType(ScrimType value);
    static AlertIconType getAlertIconTypeFromString(const std::string& text);
    static std::string getStringOfAlertIconType(AlertIconType value);

    bool operator==(const AlertData&) const = default;

    ScrimType visibilityState = ScrimType::NoNetwork;
    bool showIcon = false;
    AlertIconType iconType = AlertIconType::Panel;
    std::string titleText;
    std::string alertText;
    bool isModal = false;
    std::string onActionMessage;
    std::string context;  // comes back with onActionMessage
    std::string okText;
    std::string cancelText;
    ActionReceiverClientInfo receiver;
};

}  // namespace RoriZazurOZ
