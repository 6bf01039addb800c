#pragma once

#include <string>
#include <vector>

#include "clients/action_receiver_client_info.h"

namespace RoriZazurOZ {

// An alert that lists several messages. Reading never fails; see clients/record_form.h.
struct AlertWithListData {
    enum class AlertType { Float, Modal, ModalNoTitle, ModalNoTitleFloat };
    enum class AlertWithListIconType { AppsError = 0, FontsError = 1, FilesError = 2, App = 4 };
    enum class AlertTextIcon { None, Warning };

    struct MessageDetails {
        std::string heading;
        std::string subHeading;
        std::string linkText;
        std::string context;
        std::string onActionMessage;
        AlertTextIcon iconType = AlertTextIcon::None;

        bool operator==(const MessageDetails&) const = default;
    };

    AlertWithListData() = default;
    explicit AlertWithListData(const std::string& xml);
    std::string toXmlString() const;

    void addMessageDetails(const MessageDetails& details) { messages.push_back(details); }

    static AlertType getAlertTypeFromString(const std::string& text);
    static std::string getStringOfAlertType(AlertType value);
    static AlertWithListIconType getIconTypeFromString(const std::string& text);
    static std::string getStringOfIconType(AlertWithListIconType value);
    static AlertTextIcon getIconTextTypeFromString(const std::string& text);
    static std::string getStringOfIconTextType(AlertTextIcon value);

    bool operator==(const AlertWithListData&) const = default;

    AlertType type = AlertType::Modal;
    std::string title;
    std::string heading;
    std::string subHeading;
    std::string picture;
    AlertWithListIconType iconType = AlertWithListIconType::AppsError;
    std::string onActionMessage;
    std::string context;  // comes back with onActionMessage
    bool sendViaMainThread = false;
    std::string okText;
    std::string cancelText;
    std::string tertiatyButtonText;  // the container's spelling
    std::string linkText;
    ActionReceiverClientInfo receiver;
    std::vector<MessageDetails> messages;
};

}  // namespace RoriZazurOZ
