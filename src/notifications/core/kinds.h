// The one table of notification kinds. A new kind is a class and a row in kinds.cpp.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "notifications/core/vocabulary.h"

namespace RoriZazurOZ {

class NotificationBase;

// When a kind may appear in the view or in the tray. The notification itself can still decline.
enum class Shown { Never, BySwitch, Always };

struct NotificationKind {
    std::span<const std::string_view> types;  // the public cloud's, then the enterprise cloud's if there is one
    std::string_view subType;                 // empty matches any
    NotificationView list;
    Shown view;
    Shown tray;
    std::unique_ptr<NotificationBase> (*create)();

    // An update or a new app that waits to be installed.
    bool isAppUpdate() const;
    bool isInvitation() const { return list == NotificationView::UpdatesAndRequests && !isAppUpdate(); }
};

std::span<const NotificationKind> allKinds();

// Null for a pair that the module does not handle.
const NotificationKind* findKind(std::string_view type, std::string_view subType);

}  // namespace RoriZazurOZ
