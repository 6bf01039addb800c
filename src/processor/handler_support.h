// What the groups of handlers share.
#pragma once

#include <utility>

#include "context/global_context.h"
#include "notifications/core/notifications_manager.h"

namespace RoriZazurOZ {

// What a handler answers when it has no data to return.
namespace replies {

inline constexpr const char* kSuccess = "Success";
inline constexpr const char* kFailure = "Failure";
// From a handler of whole messages whose body is not XML.
inline constexpr const char* kUnreadable = "<error/>";

constexpr const char* outcome(bool succeeded) {
    return succeeded ? kSuccess : kFailure;
}

}  // namespace replies

inline NotificationsManager& notifications() {
    return *GlobalContext::GetInstance()->m_notificationsManager;
}

// Sends an analytics event that has no parameters of its own.
inline void reportPlainEvent(const char* eventCode) {
    Analytics::WexEvent event;
    event.eventCode = eventCode;
    GlobalContext::GetInstance()->m_analyticsManager.sendAnalyticsData(std::move(event));
}

}  // namespace RoriZazurOZ
