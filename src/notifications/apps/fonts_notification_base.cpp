#include "notifications/apps/fonts_notification_base.h"

#include <utility>

#include "applet/log.h"
#include "notifications/apps/xml_payload.h"
#include "utils/localization_utils.h"

namespace RoriZazurOZ {
namespace {

// The two tags by which a font's language entry may name the user's language.
struct LanguageTags {
    std::string locale;
    std::string language;
};

LanguageTags userLanguageTags() {
    std::string locale;
    TavikUtils::LocalizationUtils::GetOSLocale(locale);
    HOME_LOG(Trace, "Current OS Locale: %s", locale.c_str());

    const std::size_t separator = locale.find('_');
    const std::string language = separator == std::string::npos ? std::string() : locale.substr(0, separator);
    // Chinese entries are tagged by script, not by country.
    if (locale == "zh_TW") {
        locale = "zh-Hant";
    } else if (locale == "zh_CN") {
        locale = "zh-Hans";
    }
    return {locale, language};
}

// Takes the last entry in the user's language, or the default names if that lacks one of the two.
bool readNames(TavikUtils::XMLParser& source, FontsNotificationData& font) {
    const LanguageTags tags = userLanguageTags();
    for (TavikUtils::XMLNode* node : source.nodes("//properties/i18n/locales/locale")) {
        TavikUtils::XMLParser::StringMap entry = source.getMapFromNode(node);
        if (const std::string& tag = entry["ianaTag"]; tag == tags.locale || tag == tags.language) {
            font.fullName.raw = entry["fullName"];
            font.familyName.raw = entry["familyName"];
        }
    }
    if (!font.fullName.raw.empty() && !font.familyName.raw.empty()) {
        return true;
    }
    font.fullName.raw = source.find("//properties/fullName").value_or(font.fullName.raw);
    return source.stringValueForXQuery("//properties/familyName", font.familyName.raw);
}

}  // namespace

bool FontsNotificationBase::parseNotification(const NotificationDocument& document) {
    XmlPayload payload(document);
    return NotificationBase::parseNotification(document) && payload.load(XmlPayload::Quote::Payload) &&
           readFonts(payload) && generateNotificationXML();
}

// Each font is read as a document of its own, so that a query costs the size of the font and not of the list.
bool FontsNotificationBase::readFonts(XmlPayload& payload) {
    const std::vector<TavikUtils::XMLNode*> fonts = payload.parser().nodes("//fontsInfo/font");
    if (fonts.empty()) {
        HOME_LOG(Error, "failed to get fontsInfo node list.. %s", payload.text().c_str());
        return false;
    }
    for (std::size_t index = 0; index < fonts.size(); ++index) {
        std::string fontXml;
        if (!payload.parser().getXMLStringOfNode(fonts[index], fontXml)) {
            HOME_LOG(Warn, "Unable to get xmlstring of font node at index : %d, .. %s", static_cast<int>(index),
                     payload.text().c_str());
        } else if (!readFont(fontXml)) {
            return false;
        }
    }
    return true;
}

// Also true for a font that is skipped.
bool FontsNotificationBase::readFont(const std::string& fontXml) {
    TavikUtils::XMLParser source;
    if (!source.initWithXMLString(fontXml)) {
        HOME_LOG(Warn, "Unable to init xmlstring of font .. %s", fontXml.c_str());
        return true;
    }
    FontsNotificationData font;
    if (!source.stringValueForXQuery("//id", font.id)) {
        HOME_LOG(Error, "failed to get notification fonts id.. %s", fontXml.c_str());
        return true;
    }
    if (!source.stringValueForXQuery("//status", font.status)) {
        HOME_LOG(Error, "failed to get notification font status.. %s", fontXml.c_str());
        return true;
    }
    font.variationName.raw = source.value("//properties/variationName");
    font.sortOrder = source.value("//properties/sortOrder");
    font.familyURL = source.value("//properties/familyURL");
    if (!readNames(source, font)) {
        HOME_LOG(Error, "failed to get fonts property familyname from notification.. %s", fontXml.c_str());
        return false;
    }
    std::vector<FontsNotificationData>& peers = m_fontsByStatus[font.status];
    peers.push_back(std::move(font));
    return true;
}

std::span<const FontsNotificationData> FontsNotificationBase::fontsWithStatus(std::string_view status) const {
    const auto found = m_fontsByStatus.find(status);
    if (found == m_fontsByStatus.end()) {
        return {};
    }
    return found->second;
}

}  // namespace RoriZazurOZ
