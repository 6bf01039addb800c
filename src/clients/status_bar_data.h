#pragma once

#include <string>

#include "clients/action_receiver_client_info.h"

namespace RoriZazurOZ {

// The container's status bar. Reading never fails; see clients/record_form.h.
struct StatusBarData {
    enum class ImageType { None, Spinner, Pause };
    // Text is only ever written: it reads back as None.
    enum class ActionType { None, Pause, Resume, Text };

    StatusBarData() = default;
    explicit StatusBarData(const std::string& xml);
    std::string toXmlString() const;

    static ImageType getImageTypeFromString(const std::string& text);
    static std::string getStringOfImageType(ImageType value);
    static ActionType getActionTypeFromString(const std::string& text);
    static std::string getStringOfActionType(ActionType value);

    bool operator==(const StatusBarData&) const = default;

    ImageType imageType = ImageType::None;
    std::string message;
    std::string progress;
    ActionType actionType = ActionType::None;
    std::string actionText;
    ActionReceiverClientInfo receiver;
    std::string onActionMessage;
    std::string context;  // comes back with onActionMessage
};

}  // namespace RoriZazurOZ
