#pragma once

#include <string>

namespace RoriZazurOZ {

// The container's notification icon. Reading never fails; see clients/record_form.h.
struct NotificationIconData {
    enum class NotificationIconType { Sync, SyncError, SyncPaused, Offline, Normal };

    NotificationIconData() = default;
    explicit NotificationIconData(const std::string& xml);
    std::string toXmlString() const;

    static NotificationIconType getIconTypeFromString(const std::string& text);
    static std::string getStringOfIconType(NotificationIconType value);

    bool operator==(const NotificationIconData&) const = default;

    NotificationIconType iconType = NotificationIconType::Normal;
    bool showCount = false;
    int count = 0;
};

}  // namespace RoriZazurOZ
