#include "notifications/apps/xml_payload.h"

#include <optional>
#include <utility>

#include "applet/log.h"
#include "notifications/core/notification_base.h"

namespace RoriZazurOZ {

bool XmlPayload::load(Quote quote) {
    const std::string* text = NotificationBase::payloadOf(m_document);
    if (text == nullptr) {
        return false;
    }
    m_text = *text;
    if (!m_parser.initWithXMLString(m_text)) {
        HOME_LOG(Error, "failed to parse payload from notification.. %s",
                 (quote == Quote::Payload ? m_text : m_document.text).c_str());
        return false;
    }
    return true;
}

bool XmlPayload::read(const std::string& query, std::string& field) const {
    std::optional<std::string> value = m_parser.find(query);
    if (!value) {
        return false;
    }
    field = std::move(*value);
    return true;
}

void XmlPayload::readOrWarn(const std::string& query, std::string& field, const char* ifMissing) const {
    if (!read(query, field)) {
        HOME_LOG(Warn, "%s%s", ifMissing, m_document.text.c_str());
    }
}

bool XmlPayload::require(const std::string& query, std::string& field, const char* ifMissing) const {
    if (!read(query, field)) {
        HOME_LOG(Error, "%s%s", ifMissing, m_document.text.c_str());
        return false;
    }
    return true;
}

bool XmlPayload::requireNotEmpty(const std::string& query, std::string& field, const char* ifMissing,
                                 const char* ifEmpty) const {
    if (!require(query, field, ifMissing)) {
        return false;
    }
    if (field.empty()) {
        HOME_LOG(Error, "%s%s", ifEmpty, m_document.text.c_str());
        return false;
    }
    return true;
}

bool XmlPayload::flag(const std::string& query) const {
    return m_parser.find(query) == "true";
}

}  // namespace RoriZazurOZ
