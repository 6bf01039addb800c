// The two roads by which an invitation is answered. A request may carry the user's token, so nothing here logs one.
#include "notifications/core/accept_reject.h"

#include <string_view>

#include "applet/log.h"
#include "context/dovrel_utils.h"
#include "context/global_context.h"
#include "context/view_message.h"
#include "notifications/core/notifications_util.h"
#include "platform/settings.h"
#include "strings/display_data.h"

namespace RoriZazurOZ {
namespace {

constexpr int kRequestTimeoutSeconds = 30;
constexpr const char* kAuthorization = "Authorization";

// Probes the network over the scheme of `url`. The user is told of a failure that the user can mend.
bool isNetworkUpFor(const std::string& url) {
    const bool secure = DovrelUtils::hasScheme(url, "https://");
    if (!secure && !DovrelUtils::hasScheme(url, "http://")) {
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

TokenCheck addAccessToken(NotificationAcceptRejectUrlDetails& request, std::string_view urlPlaceholder) {
    const bool inHeader = request.headers.contains(kAuthorization);
    const bool inUrl = !urlPlaceholder.empty() && request.url.find(urlPlaceholder) != std::string::npos;
    if ((inHeader || inUrl) && !DovrelUtils::mayCarryToken(request.url, "NotificationsUtil::addAccessToken")) {
        return TokenCheck::NotHttps;
    }
    if (!inHeader && urlPlaceholder.empty()) {
        return TokenCheck::Ready;
    }
    std::string token;
    if (!DovrelUtils::FetchAccessToken(token)) {
        HOME_LOG(Warn,
                 "NotificationsUtil::addAccessToken : the request needs the access token, which the container "
                 "does not give, so it is not sent");
        return TokenCheck::NoToken;
    }
    if (inHeader) {
        request.headers[kAuthorization] = "Bearer " + token;
    }
    if (inUrl) {
        getModifiedLocString(request.url, urlPlaceholder, token);
    }
    return TokenCheck::Ready;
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
        headers.child("header").add("name", name).add("val", value);
    }

    if (!isNetworkUpFor(details.url)) {
        return false;
    }
    message.sendWithSecret();
    return true;
}

TavikUtils::HTTPConnectorResponse NotificationsUtil::sendAcceptOrRejectCallToUIViaHttpConnector(
    const std::string& /*id*/, const NotificationAcceptRejectUrlDetails& details, const std::string& body) {
    TavikUtils::HTTPRequest request;
    request.url = details.url;
    request.method = details.type;
    request.body = body;
    request.timeout = kRequestTimeoutSeconds;
    request.headers.insert(details.headers.begin(), details.headers.end());
    request.headers.try_emplace("Content-Type", "application/xml");

    TavikUtils::HTTPConnector connector;
    DovrelUtils::applyProxyCredentials(connector);
    TavikUtils::HTTPHeaderMap responseHeaders;
    std::string responseBody;
    return connector.sendHTTPRequest(request, &responseHeaders, responseBody,
                                     GlobalContext::GetInstance()->sessionStopToken());
}

}  // namespace RoriZazurOZ
