#include "notifications/core/notification_document.h"

namespace RoriZazurOZ {

NotificationDocument NotificationDocument::fromNode(const TavikUtils::XMLParser& parser, TavikUtils::XMLNode* node) {
    NotificationDocument document;
    parser.getXMLStringOfNode(node, document.text);
    document.id = parser.childValue(node, "notification-id");
    document.type = parser.childValue(node, "type");
    document.subType = parser.childValue(node, "sub-type");
    document.state = parser.childValue(node, "state");
    document.sourceContext = parser.childValue(node, "source-context");
    document.timestamp = parser.childValue(node, "timestamp");
    document.cloudId = parser.childValue(node, "cloud-id");
    document.payload = parser.childValue(node, "payload");
    return document;
}

}  // namespace RoriZazurOZ
