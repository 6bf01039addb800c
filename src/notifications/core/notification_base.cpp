#include "notifications/core/notification_base.h"

#include <string_view>

#include "applet/log.h"
#include "notifications/core/actions.h"
#include "notifications/core/notifications_util.h"
#include "notifications/core/time_text.h"
#include "processor/message_processor.h"
#include "utils/string_conversions.h"

namespace RoriZazurOZ {
namespace {

using NotificationsUtil::encoded;

bool readHeaderField(const NotificationDocument& document, const std::optional<std::string>& value, const char* name,
                     std::string& field) {
    if (!value) {
        HOME_LOG(Error, "failed to get notification %s from notification.. %s", name, document.text.c_str());
        return false;
    }
    field = encoded(*value);
    return true;
}

// Replaces a child of the markup's root by one at the end.
void rewriteElement(TavikUtils::XMLParser& markup, TavikUtils::XMLNode* root, const std::string& name,
                    const std::string& text) {
    markup.deleteNode(markup.getNodeForXQuery("/*/" + name));
    markup.addChildToNode(name, text, root);
}

bool isContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0U) == 0x80U;
}

}  // namespace

bool NotificationBase::parseNotification(const NotificationDocument& document) {
    if (!readHeaderField(document, document.id, "id", m_notificationId) ||
        !readHeaderField(document, document.type, "type", m_type) ||
        !readHeaderField(document, document.subType, "subtype", m_subType)) {
        return false;
    }
    settleState(document.state.value_or(states::kNew));
    m_sourceContext = document.sourceContext.value_or(m_sourceContext);

    if (!document.timestamp) {
        HOME_LOG(Error, "No timestamp found. ignoring the notification.. %s", m_notificationId.c_str());
        return false;
    }
    m_timeStamp = encoded(*document.timestamp);
    return true;
}

void NotificationBase::settleState(const std::string& received) {
    if (!isSettled()) {
        m_state = encoded(received);
        return;
    }
    m_bViewed = true;
    if (m_state == states::kExpired) {
        HOME_LOG(Debug, "notification state already expired. ignoring state... %s", m_notificationId.c_str());
        return;
    }
    HOME_LOG(Debug, "received complete state for id: %s, type : %s, subtype : %s", m_notificationId.c_str(),
             m_type.c_str(), m_subType.c_str());
    if (received == states::kExpired) {
        HOME_LOG(Debug, "case where notification state was complete earlier, and we received expired state... %s",
                 m_notificationId.c_str());
        m_state = received;
    }
}

const std::string* NotificationBase::payloadOf(const NotificationDocument& document) {
    if (!document.payload) {
        HOME_LOG(Error, "failed to get payload from notification.. %s", document.text.c_str());
        return nullptr;
    }
    return &*document.payload;
}

bool NotificationBase::readJsonPayload(const NotificationDocument& document, const char* family,
                                       const JsonFields& fields) {
    const std::string* text = payloadOf(document);
    if (text == nullptr) {
        return false;
    }
    const std::optional<JsonPayload> payload = JsonPayload::parse(*text);
    if (!payload) {
        HOME_LOG(Error, "failed to parse Json payload %s Notification.. %s", family, text->c_str());
        return false;
    }
    payload->traverseJSON(fields);
    return true;
}

bool NotificationBase::getCategoryAndIfActionable(UpdateType& /*category*/, bool& actionable) const {
    actionable = false;
    return false;
}

bool NotificationBase::generateNotificationTimeString() {
    if (m_timeStamp.empty()) {
        return false;
    }
    m_timeString = relativeTimeText(StringUtils::NativeStringToLong(m_timeStamp),
                                    DovrelBLMessageProcessor::GetInstance()->serverNowMs());
    return true;
}

bool NotificationBase::generateNotificationXML() {
    if (!generateNotificationMessageString()) {
        return false;
    }
    if (!generateNotificationTimeString()) {
        HOME_LOG(Error, "%s : TimeString Generation Failed", className());
        return false;
    }

    TavikUtils::XMLBuilder markup("Notification");
    const TavikUtils::XMLElement root = markup.root();
    root.add("id", m_notificationId).add("type", typeInMarkup()).add("subtype", m_subType);
    root.add("timestamp", m_timeStamp).add("state", m_state).add("sourceId", m_sourceContext);
    addMarkupBeforeScreen(root);
    root.add("screen", "0");
    addMarkupBeforeMessage(root);
    root.add("msgHTML", m_messageHTML);
    addMarkupAfterMessage(root);
    root.add("timeString", m_timeString);
    addMarkupAfterTime(root);

    if (!markup.parser().getXMLString(m_notificationXML)) {
        HOME_LOG(Error, "%s : Notification Generation Failed", className());
        return false;
    }
    return true;
}

bool NotificationBase::getNotificationXML(std::string& markup) {
    if (m_notificationXML.empty()) {
        if (!generateNotificationXML()) {
            return false;
        }
        markup = m_notificationXML;
        return true;
    }

    generateNotificationTimeString();
    TavikUtils::XMLParser cached;
    TavikUtils::XMLNode* root = nullptr;
    if (!cached.initWithXMLString(m_notificationXML) || !cached.getRootNode(root)) {
        return false;
    }
    rewriteElement(cached, root, "timeString", m_timeString);
    // An entry that is drawn afresh offers its buttons again.
    rewriteElement(cached, root, "state", m_state == states::kInProgress ? states::kNew : m_state);
    return cached.getXMLString(markup);
}

bool NotificationBase::appendMarkupTo(TavikUtils::XMLElement list) {
    std::string markup;
    return getNotificationXML(markup) && list.appendDocument(markup);
}

std::string NotificationBase::getTruncatedName(const std::string& name, std::size_t maxLength) {
    if (name.size() <= maxLength) {
        return name;
    }
    std::size_t length = maxLength;
    while (length > 0 && isContinuationByte(name[length])) {
        --length;
    }
    const std::string_view head(name.data(), length);
    return std::string(head.substr(0, head.rfind(' '))) + "...";
}

bool NotificationBase::launchGalvoroJumpUrl(const std::string& url) {
    HOME_LOG(Debug, "GalvoroNotificationBase::launchGalvoroJumpUrl : URL %s", url.c_str());
    constexpr std::string_view kPlainScheme = "http:";
    const std::string secureUrl = url.starts_with(kPlainScheme) ? "https:" + url.substr(kPlainScheme.size()) : url;
    return openThroughLogin(
        secureUrl, {.clientId = "XbqqkdgJiuIijs0", .scope = "openid,VeltoID,gnav", .withProxyCredentials = false});
}

}  // namespace RoriZazurOZ
