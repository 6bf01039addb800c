#include "notifications/apps/tutorial_notification.h"

#include <optional>
#include <utility>

#include "notifications/apps/xml_payload.h"
#include "notifications/core/actions.h"

namespace RoriZazurOZ {

void TutorialNotification::readLaunchPath(const XmlPayload& payload) {
    payload.readOrWarn("//product/launchPath", m_launchPath, "No App launch path found in notification.. ");
}

void TutorialNotification::readTutorialUrl(const XmlPayload& payload) {
    payload.readOrWarn("//product/ProdTutorialURL", m_prodTutorialURL, "No App tutorial link found in notification.. ");
}

std::string TutorialNotification::tutorialLink(const std::string& html) const {
    return htmlLink(m_kind.linkId, html);
}

std::string TutorialNotification::productNameHtml() const {
    const std::string name = "<span class=\"prodName\">" + m_productName.html() + "</span>";
    return hasTutorial() ? name : htmlStrong(name);
}

bool TutorialNotification::takeActionOnItem(const std::string& actionXml) {
    const std::optional<std::string> link = clickedLink(actionXml);
    if (link == m_kind.linkId && hasTutorial()) {
        openThroughLogin(m_prodTutorialURL);
        reportTutorialOpened();
    }
    return link.has_value();
}

void TutorialNotification::reportTutorialOpened() const {
    Analytics::WexEvent event;
    event.eventCode = "VOSK_LEARN_TUT";
    event.params = {{"VOSK_LearnTut_Source", "Home"},
                    {"VOSK_NotificationType", "TimeLineEntry"},
                    {"VOSK_newsFeed_type", m_kind.feedType},
                    {"Product_ID", m_productName.html()}};
    const auto addDetail = [&](const char* name, const DisplayName& value) {
        if (m_kind.reportsEmptyDetails || !value.raw.empty()) {
            event.params.emplace_back(name, value.html());
        }
    };
    addDetail("Product_Version", m_productVersion);
    addDetail("Product_Language", m_productLanguage);
    reportEvent(std::move(event));
}

}  // namespace RoriZazurOZ
