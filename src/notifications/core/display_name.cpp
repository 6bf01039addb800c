#include "notifications/core/display_name.h"

#include "notifications/core/notifications_util.h"

namespace RoriZazurOZ {

std::string DisplayName::html() const {
    return NotificationsUtil::encoded(raw);
}

}  // namespace RoriZazurOZ
