// An offer's payload, state and markup.
#include "notifications/apps/app_offer.h"

#include "applet/log.h"
#include "context/global_context.h"
#include "context/home_prefs.h"
#include "notifications/apps/xml_payload.h"
#include "notifications/core/notifications_util.h"

namespace RoriZazurOZ {

AppOfferNotification::AppOfferNotification(const AppOfferKind& kind) : m_kind(kind) {
    markViewed();  // an offer never highlights the header
}

// An ignored offer that is delivered again keeps its state, so that nothing installs it.
bool AppOfferNotification::isWanted(XmlPayload& payload) {
    std::string context;
    payload.read("//product/updateContext", context);
    if (!GlobalContext::GetInstance()->m_prefsManager->checkIfUpdateIgnored(context)) {
        return true;
    }
    GlobalContext::GetInstance()->m_expectedAppCounts.dropOne(m_kind.countedAs);
    HOME_LOG(Warn, "Update ignored earlier : %s", context.c_str());
    return false;
}

bool AppOfferNotification::readDetails(XmlPayload& payload) {
    if (!takeState(payload.document()) || !readContext(payload)) {
        return false;
    }
    if (!readOffer(payload)) {
        return false;
    }
    m_installation = {};
    return true;
}

// Unlike other notifications, a settled offer can be made again. It only cannot go from expired to complete.
bool AppOfferNotification::takeState(const NotificationDocument& document) {
    if (m_state == states::kExpired && document.state == states::kComplete) {
        if (m_kind.logsLateCompletion) {
            HOME_LOG(Trace, "Ignoring Notification %s", document.text.c_str());
        }
        return false;
    }
    m_state = document.state.value_or(states::kNew);
    return true;
}

bool AppOfferNotification::readContext(const XmlPayload& payload) {
    if (!payload.read("//product/updateContext", m_updateContext)) {
        HOME_LOG(Error, "failed to get update context from notification payload... %s", payload.text().c_str());
        return false;
    }
    if (m_updateContext.empty() && !m_kind.acceptsEmptyContext) {
        HOME_LOG(Error, "Update context should not be empty... %s", payload.text().c_str());
        return false;
    }
    return true;
}

bool AppOfferNotification::isIgnored() const {
    return GlobalContext::GetInstance()->m_prefsManager->checkIfUpdateIgnored(m_updateContext);
}

void AppOfferNotification::addMarkupBeforeMessage(TavikUtils::XMLElement notification) const {
    notification.add("avatarIcon", m_iconPath);
}

void AppOfferNotification::addMarkupAfterTime(TavikUtils::XMLElement notification) const {
    const TavikUtils::XMLElement payload = notification.child("payload");
    addOfferMarkup(payload);
    for (const auto& [name, text] : m_installation.elements) {
        payload.add(name, text);
    }
}

std::string AppOfferNotification::getContext() const {
    return NotificationsUtil::encoded(m_updateContext);
}

bool AppOfferNotification::getCategoryAndIfActionable(UpdateType& category, bool& actionable) const {
    actionable = m_state == states::kNew;
    if (actionable) {
        category = UpdateType::AppUpdate;
    }
    return true;
}

bool AppOfferNotification::getIfNotificationToBeShownOnOSTray() const {
    return !isSettled() && m_state != states::kInProgress;
}

}  // namespace RoriZazurOZ
