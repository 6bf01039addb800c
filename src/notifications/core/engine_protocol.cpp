#include "notifications/core/engine_protocol.h"

#include "notifications/core/kinds.h"
#include "utils/string_conversions.h"
#include "utils/xml_builder.h"

namespace RoriZazurOZ::engine {
namespace {

class Request {
public:
    explicit Request(const char* action) { m_message.root().attribute("action", action); }

    TavikUtils::XMLElement root() { return m_message.root(); }
    void answerTo(const std::string& context, const std::string& channel) {
        root().add("request-context", context).add("requestor-namespace", channel);
    }
    std::string str() const { return m_message.str(); }

private:
    TavikUtils::XMLBuilder m_message{"NEMessage"};
};

}  // namespace

std::string dataByIdRequest(const std::vector<std::string>& ids, const std::string& channel) {
    Request request("GetDataByID");
    request.answerTo(channel, channel);
    const TavikUtils::XMLElement list = request.root().child("notification-ids");
    for (const std::string& id : ids) {
        list.add("notification-id", id);
    }
    return request.str();
}

std::string timelinePageRequest(std::uint64_t timestamp, std::size_t countLimit, const std::string& channel) {
    Request request("GetDataByTime");
    request.root().add("timestamp", std::to_string(timestamp));
    request.root().add("notifications-count-limit", std::to_string(countLimit));
    request.answerTo(channel, channel);
    return request.str();
}

std::string kindPageRequest(std::uint64_t timestamp, const std::string& type, const std::string& subType) {
    Request request("GetDataByTime");
    request.root().add("timestamp", std::to_string(timestamp)).add("type", type).add("sub-type", subType);
    request.answerTo(kindKey(type, subType), channels::kLoadUpdatesRequests);
    return request.str();
}

std::vector<std::string> signalledIds(const std::string& signal, NotificationView list) {
    std::vector<std::string> ids;
    TavikUtils::XMLParser parser;
    if (!parser.initWithXMLString(signal)) {
        return ids;
    }
    for (TavikUtils::XMLNode* node : parser.nodes("/notifications-signal/notification-signal")) {
        TavikUtils::XMLParser::StringMap attributes = parser.getAttrsMapOfNode(node);
        const NotificationKind* kind = findKind(attributes["type"], attributes["sub-type"]);
        // Queries run against a whole document, so the group becomes one.
        std::string groupText;
        TavikUtils::XMLParser group;
        if (kind != nullptr && kind->list == list && parser.getXMLStringOfNode(node, groupText) &&
            group.initWithXMLString(groupText)) {
            group.stringValueListForXQuery("//notification-id", ids);
        }
    }
    std::erase(ids, "");
    return ids;
}

std::optional<Reply> Reply::parse(const std::string& text) {
    TavikUtils::XMLParser parser;
    if (!parser.initWithXMLString(text)) {
        return std::nullopt;
    }
    Reply reply;
    reply.isError = parser.nodeExistsXQuery("/notification-error");
    if (reply.isError) {
        reply.errorCode = parser.find("/notification-error/error/@code");
        reply.errorContext = parser.find("/notification-error/request-context");
        return reply;
    }
    reply.hasList = parser.nodeExistsXQuery("//notifications");
    for (TavikUtils::XMLNode* node : parser.nodes("//notifications/notification")) {
        reply.notifications.push_back(NotificationDocument::fromNode(parser, node));
    }
    return reply;
}

std::string pathOfNotification(std::size_t index) {
    return "//notifications/notification[" + std::to_string(index + 1) + "]/";
}

void OldestStamp::consider(const std::optional<std::string>& timestamp) {
    if (!timestamp || (m_value != 0 && *timestamp >= m_text)) {
        return;
    }
    if (const std::int64_t number = StringUtils::NativeStringToLong(*timestamp); number > 0) {
        m_text = *timestamp;
        m_value = static_cast<std::uint64_t>(number);
    }
}

}  // namespace RoriZazurOZ::engine
