// What the groups of handlers share.
#pragma once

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

}  // namespace RoriZazurOZ
