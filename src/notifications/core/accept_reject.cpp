// The two roads by which an invitation is answered. Both carry the user's token, so nothing here logs a request.
#include "notifications/core/accept_reject.h"

#include <optional>
#include <utility>

#include "applet/log.h"
#include "context/dovrel_utils.h"
#include "context/global_context.h"
#include "context/view_message.h"
#include "notifications/core/notifications_util.h"
#include "platform/settings.h"

namespace RoriZazurOZ {
namespace {

constexpr int kRequestTimeoutSeconds = 30;

// What is sent for a header of the payload. nullopt for "Authorization" when there is no token.
std::optional<std::string> valueToSend(const std::string& name, const std::string& value) {
    if (name != "Authorization") {
        return value;
    }
    std::string token;
    if (!DovrelUtils::FetchAccessToken(token)) {
        return std::nullopt;
    }
    return "Bearer " + token;
}

// Probes the network over the scheme of `url`. The user is told of a failure that the user can mend.
bool isNetworkUpFor(const std::string& url) {
    const bool secure = url.starts_with("https://");
    if (!secure && !url.starts_with("http://")) {
        return true;
    }
    const TavikUtils::HTTPConnectorResponse status = DovrelUtils::GetNetworkStatus(
        secure ? platform::settings::probeUrlHttps() : platform::settings::probeUrlHttp());
    if (status == TavikUtils::kHTTPConnectorSuccess) {
        return true;
    }
    if (!DovrelUtils::reportConnectionFailure(status)) {
        HOME_LOG(Warn, "sendAcceptOrRejectCallToUI::GetNetworkStatus returned error : %d", status);
    }
    return false;
}

}  // namespace

void NotificationAcceptRejectUrlDetails::addFields(JsonFields& fields, const std::string& path) {
    fields.push_back({path + ".url", &url});
    fields.push_back({path + ".method", &type});
    fields.push_back({path + ".body", StyledJson{&bodyString}});
    fields.push_back({path + ".headers", &headers});
}

bool NotificationsUtil::sendAcceptOrRejectCallToUI(const std::string& id,
                                                   const NotificationAcceptRejectUrlDetails& details) {
    ViewMessage message("runHttpUrl");
    const TavikUtils::XMLElement headers = message.data()
                                               .child("requests")
                                               .child("request")
                                               .add("notificationID", id)
                                               .add("url", details.url)
                                               .add("type", details.type)
                                               .add("bodyString", details.bodyString)
                                               .child("headers");
    for (const auto& [name, value] : details.headers) {
        const TavikUtils::XMLElement header = headers.child("header");
        if (const std::optional<std::string> sent = valueToSend(name, value)) {
            header.add("name", name).add("val", *sent);
        }
    }

    if (!isNetworkUpFor(details.url)) {
        return false;
    }
    message.send();
    return true;
}

TavikUtils::HTTPConnectorResponse NotificationsUtil::sendAcceptOrRejectCallToUIViaHttpConnector(
    const std::string& /*id*/, const NotificationAcceptRejectUrlDetails& details, const std::string& body) {
    TavikUtils::HTTPRequest request;
    request.url = details.url;
    request.method = details.type;
    request.body = body;
    request.timeout = kRequestTimeoutSeconds;
    for (const auto& [name, value] : details.headers) {
        if (std::optional<std::string> sent = valueToSend(name, value)) {
            request.headers.emplace(name, std::move(*sent));
        }
    }
    request.headers.try_emplace("Content-Type", "application/xml");

    TavikUtils::HTTPConnector connector;
    DovrelUtils::applyProxyCredentials(connector);
    TavikUtils::HTTPHeaderMap responseHeaders;
    std::string responseBody;
    return connector.sendHTTPRequest(request, &responseHeaders, responseBody,
                                     GlobalContext::GetInstance()->sessionStopToken());
}

}  // namespace RoriZazurOZ
