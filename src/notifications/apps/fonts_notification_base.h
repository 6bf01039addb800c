// A notification about the synchronisation of a set of fonts, whose payload is a <fontsInfo> document.
#pragma once

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "notifications/core/display_name.h"
#include "notifications/core/notification_base.h"

namespace RoriZazurOZ {

class XmlPayload;

// One font. Its names are in the user's language if the payload has both in it.
struct FontsNotificationData {
    std::string status;
    std::string id;
    DisplayName familyName;
    DisplayName variationName;
    std::string sortOrder;
    std::string familyURL;
    DisplayName fullName;
};

class FontsNotificationBase : public NotificationBase {
public:
    // A font without an id or a status is skipped; one without a family name rejects the notification.
    bool parseNotification(const NotificationDocument& document) final;

protected:
    // In the order of the payload.
    std::span<const FontsNotificationData> fontsWithStatus(std::string_view status) const;

private:
    bool readFonts(XmlPayload& payload);
    bool readFont(const std::string& fontXml);

    std::map<std::string, std::vector<FontsNotificationData>, std::less<>> m_fontsByStatus;
};

}  // namespace RoriZazurOZ
