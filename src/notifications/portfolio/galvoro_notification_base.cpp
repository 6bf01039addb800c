/*
 * Turns the payload of a portfolio notification into its texts and markup, guided by a constant
 * PortfolioKind. Parsing fills m_details, and everything after that reads from there. The same
 * details are worded twice: as encoded HTML with links for the view, and as plain text for the
 * tray. The kind also decides which page a click leads to, what is attached to the payload and
 * where the avatar stands in the markup.
 */
#include "notifications/portfolio/galvoro_notification_base.h"

#include <cstddef>

#include "notifications/core/actions.h"
#include "notifications/core/notifications_util.h"
#include "strings/display_data.h"

namespace RoriZazurOZ {
namespace {

using Attachment = PortfolioKind::Attachment;
using Detail = PortfolioKind::Detail;

// Fills the placeholders in order and stops at the first None. With {User, Comment} the third
// element is None by default, so "{0}" and "{1}" are replaced and "{2}" is not looked for. A
// detail placed behind a None would be ignored.
template <typename Render>
std::string filledIn(const PortfolioKind::Wording& wording, Render render) {
    std::string text = localized(wording.text);
    for (std::size_t index = 0; index < wording.details.size() && wording.details[index] != Detail::None; ++index) {
        getModifiedLocString(text, '{' + std::to_string(index) + '}', render(wording.details[index]));
    }
    return text;
}

std::string inQuotes(const std::string& html) {
    return localized(DisplayText::Quotes, {html});
}

// Stands in for the link when the kind has no userLink. The name has to come in as HTML, since it
// becomes part of the markup.
std::string commenterLabel(const std::string& nameHtml) {
    return "<span class=\"friend_name\">" + localized(DisplayText::GalvoroCommentUserName, {nameHtml}) + "</span>";
}

}  // namespace

// The order matters: the XML is built from m_details, so the payload has to be read first. A step
// that fails keeps the later ones from running.
bool GalvoroNotificationBase::parseNotification(const NotificationDocument& document) {
    return NotificationBase::parseNotification(document) && readJsonPayload(document, "Galvoro", payloadFields()) &&
           generateNotificationXML();
}

// The fields point into m_details, so the list must not outlive this object. A work in progress
// has the path ".wip": its name is read from ".wip.name" but lands in m_details.project, like that
// of a project under ".project.name".
JsonFields GalvoroNotificationBase::payloadFields() {
    const std::string project = m_kind.projectPath;
    JsonFields fields = {
        {project + ".name", &m_details.project.name.raw},
        {project + ".url", &m_details.project.url},
        {project + ".icon", &m_details.project.icon},
        {".collection.name", &m_details.collection.name.raw},
        {".collection.url", &m_details.collection.url},
        {".comment", &m_details.comment.raw},
        {".network", &m_details.network.raw},
    };
    // No other attachment writes the icons out, so for the other kinds the list is not read and
    // stays empty.
    if (m_kind.attachment == Attachment::CollectionNameAndIcons) {
        fields.push_back({".collection.icons", &m_details.collection.icons});
    }
    m_details.user.addFields(fields);
    return fields;
}

bool GalvoroNotificationBase::generateNotificationMessageString() {
    m_messageHTML = filledIn(m_kind.view, [this](Detail detail) { return html(detail); });
    m_osTrayMessage = filledIn(m_kind.tray, [this](Detail detail) { return plainText(detail); });
    // A kind without a title gets an empty one, which also clears whatever stood there before.
    m_osTrayTitle = m_kind.trayTitle ? localized(*m_kind.trayTitle) : std::string();
    return true;
}

std::string GalvoroNotificationBase::plainText(Detail detail) const {
    switch (detail) {
        case Detail::User:
            return m_details.user.plainName();
        case Detail::Project:
            return m_details.project.name.raw;
        case Detail::Collection:
            return m_details.collection.name.raw;
        case Detail::Comment:
            return m_details.comment.raw;
        case Detail::Network:
            return m_details.network.raw;
        case Detail::None:
            break;
    }
    return {};
}

std::string GalvoroNotificationBase::html(Detail detail) const {
    // The user is handled before the page, so a kind whose page is the user still gets the link id
    // from userLink, and its pageLink may stay null.
    if (detail == Detail::User) {
        const std::string name = m_details.user.htmlName();
        return m_kind.userLink != nullptr ? htmlLink(m_kind.userLink, name) : commenterLabel(name);
    }
    const std::string text = NotificationsUtil::encoded(plainText(detail));
    // A kind whose view wording contains its page's detail must set pageLink. Kinds that only open
    // the page, without naming it in the view, can leave it null.
    if (detail == m_kind.page) {
        return htmlLink(m_kind.pageLink, m_kind.quotesPageLink ? inQuotes(text) : text);
    }
    return detail == Detail::Comment ? inQuotes(text) : text;
}

// Comment, Network and None have no page of their own and give an empty address.
std::string GalvoroNotificationBase::pageUrl() const {
    switch (m_kind.page) {
        case Detail::User:
            return m_details.user.profileUrl;
        case Detail::Project:
            return m_details.project.url;
        case Detail::Collection:
            return m_details.collection.url;
        default:
            return {};
    }
}

// This and addMarkupAfterTime test the same flag in opposite ways, so the avatar is written
// exactly once.
void GalvoroNotificationBase::addMarkupBeforeMessage(TavikUtils::XMLElement notification) const {
    if (!m_kind.avatarAfterTime) {
        notification.add("avatarIcon", m_details.user.avatar);
    }
}

void GalvoroNotificationBase::addMarkupAfterTime(TavikUtils::XMLElement notification) const {
    if (m_kind.avatarAfterTime) {
        notification.add("avatarIcon", m_details.user.avatar);
    }
    if (m_kind.attachment != Attachment::None) {
        addAttachment(notification.child("payload"));
    }
}

void GalvoroNotificationBase::addAttachment(TavikUtils::XMLElement payload) const {
    if (m_kind.attachment == Attachment::ProjectIcon) {
        payload.add("projectIcon", m_details.project.icon);
        return;
    }
    // Both collection attachments share the name; only the fuller one goes on to the icons.
    payload.add("collectionName", m_details.collection.name.html());
    if (m_kind.attachment == Attachment::CollectionNameAndIcons) {
        const TavikUtils::XMLElement icons = payload.child("collectionIcons");
        for (const std::string& icon : m_details.collection.icons) {
            icons.add("icon", icon);
        }
    }
}

}  // namespace RoriZazurOZ
