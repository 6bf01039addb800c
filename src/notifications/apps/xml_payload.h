// The XML document that an app, add-on or font notification carries as the text of its payload.
// It lives for one parse and refers to the notification's document, which must outlive it.
#pragma once

#include <string>

#include "notifications/core/notification_document.h"
#include "utils/xml_parser.h"

namespace RoriZazurOZ {

class XmlPayload {
public:
    // What the log line about a malformed payload quotes.
    enum class Quote { Notification, Payload };

    explicit XmlPayload(const NotificationDocument& document) : m_document(document) {}

    // False, with a log line, when the payload is missing or not XML. Nothing else may be used until it has succeeded.
    bool load(Quote quote = Quote::Notification);

    const NotificationDocument& document() const { return m_document; }
    const std::string& text() const { return m_text; }
    TavikUtils::XMLParser& parser() { return m_parser; }

    // The readers leave `field` alone when `query` matches nothing. Their log lines are the given words followed by
    // the whole notification.

    bool read(const std::string& query, std::string& field) const;
    void readOrWarn(const std::string& query, std::string& field, const char* ifMissing) const;
    bool require(const std::string& query, std::string& field, const char* ifMissing) const;
    bool requireNotEmpty(const std::string& query, std::string& field, const char* ifMissing,
                         const char* ifEmpty) const;

    // Whether the element is there and says exactly "true".
    bool flag(const std::string& query) const;

private:
    const NotificationDocument& m_document;
    std::string m_text;
    TavikUtils::XMLParser m_parser;
};

}  // namespace RoriZazurOZ
