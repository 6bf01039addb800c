#include "host/notification.h"

namespace host {

Element Notification::toElement() const {
    Element element{"notification",
                    {Element("notification-id", id), Element("type", type), Element("sub-type", subType),
                     Element("state", state), Element("source-context", sourceContext),
                     Element("timestamp", std::to_string(timestamp)), Element("payload", payload)}};
    if (!cloudId.empty()) {
        element.children.emplace_back("cloud-id", cloudId);
    }
    return element;
}

int64_t ago(std::chrono::milliseconds age) {
    const auto moment = std::chrono::system_clock::now() - age;
    return std::chrono::duration_cast<std::chrono::milliseconds>(moment.time_since_epoch()).count();
}

std::string dataDocument(const std::vector<Notification>& notifications) {
    Element document("notifications");
    for (const Notification& notification : notifications) {
        document.children.push_back(notification.toElement());
    }
    return document.toString();
}

std::string signalDocument(const std::vector<Notification>& notifications) {
    Element document("notifications-signal");
    for (const Notification& notification : notifications) {
        document.children.push_back(Element("notification-signal", {Element("notification-id", notification.id)})
                                        .with("type", notification.type)
                                        .with("sub-type", notification.subType));
    }
    return document.toString();
}

std::string errorDocument(const std::string& requestContext, int code) {
    return Element("notification-error",
                   {Element("request-context", requestContext), Element("error").with("code", std::to_string(code))})
        .toString();
}

}  // namespace host
