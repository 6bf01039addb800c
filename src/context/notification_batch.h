#pragma once

#include <string>

namespace RoriZazurOZ {

class NotificationsManager;
class ToastCollector;

// Files the notifications of one <notifications> document, oldest first, and shows them: each invitation in a view
// message of its own, all timeline entries in one, then the grouped toasts. False for a document that holds none.
bool presentNotificationBatch(const std::string& document, NotificationsManager& manager, ToastCollector& toasts);

}  // namespace RoriZazurOZ
