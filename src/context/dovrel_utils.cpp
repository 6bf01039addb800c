#include "context/dovrel_utils.h"

#include <algorithm>

#include "applet/log.h"
#include "clients/container_client.h"
#include "context/allow_list.h"
#include "context/applet_ids.h"
#include "context/global_context.h"
#include "platform/desktop.h"
#include "processor/message_processor.h"
#include "utils/file_utils.h"
#include "utils/string_utils.h"
#include "utils/xml_builder.h"

namespace RoriZazurOZ::DovrelUtils {
namespace {

constexpr int kProbeTimeoutSeconds = 30;

const ContainerClient& container() {
    return *GlobalContext::GetInstance()->m_containerClient;
}

std::string ask(const char* applet, const char* message, const std::string& body) {
    return DovrelBLMessageProcessor::GetInstance()->sendSyncMessageToApplet(applet, applets::kVersion, message, body);
}

}  // namespace

bool launchKyrJumpURL(const KyrJumpUrlData& data) {
    return !reportConnectionFailure(static_cast<TavikUtils::HTTPConnectorResponse>(container().openKyrJumpUrl(data)));
}

bool reportConnectionFailure(TavikUtils::HTTPConnectorResponse result) {
    switch (result) {
        case TavikUtils::kHTTPConnectorNetDBError:
        case TavikUtils::kHTTPConnectorHTTPError:
            DovrelBLMessageProcessor::GetInstance()->PYX_NETWORK_ERROR_WithoutCallback("<noxml/>");
            return true;
        case TavikUtils::kHTTPConnectorProxyAuthRequired:
        case TavikUtils::kHTTPConnectorProxyAuthFailed:
            container().ShowProxyDialog();
            return true;
        default:
            return false;
    }
}

bool checkURLForValidity(const std::string& url) {
    return std::ranges::any_of(GlobalContext::GetInstance()->m_userSettings.whitelistedUrls(),
                               [&url](const std::string& entry) { return allowListEntryAdmits(entry, url); });
}

void applyProxyCredentials(TavikUtils::HTTPConnector& connector) {
    ProxyCredentials credentials;
    container().getProxyCredentials(credentials);
    connector.setProxyCredentials(credentials.userName, credentials.password);
}

TavikUtils::HTTPConnectorResponse GetNetworkStatus(const std::string& url) {
    TavikUtils::HTTPConnector connector;
    applyProxyCredentials(connector);
    TavikUtils::HTTPHeaderMap headers;
    std::string body;
    return connector.sendHTTPRequest({.url = url, .method = "GET", .timeout = kProbeTimeoutSeconds}, &headers, body,
                                     GlobalContext::GetInstance()->sessionStopToken());
}

bool hasScheme(const std::string& url, std::string_view scheme) {
    return StringUtils::ToLower(url.substr(0, scheme.size())) == scheme;
}

bool mayCarryToken(const std::string& url, const char* requester) {
    if (hasScheme(url, "https://")) {
        return true;
    }
    HOME_LOG(Warn, "%s : the request carries the access token and its URL is not https, so it is not sent", requester);
    return false;
}

bool FetchAccessToken(std::string& token) {
    std::string reply;
    if (!container().getProfileDataXml(reply)) {
        HOME_LOG(Error, "Failed to fetch Access token");
        return false;
    }
    HOME_LOG(Debug, "Fetched access token");
    TavikUtils::XMLParser profile;
    if (!profile.initWithXMLString(reply)) {
        HOME_LOG(Error, "Failed to init xml with access token string");
        return false;
    }
    if (!profile.stringValueForXQuery("//profileData/AccessToken", token)) {
        HOME_LOG(Error, "Failed to get Access token from fetched token string");
        return false;
    }
    return true;
}

bool addServiceCredentials(TavikUtils::HTTPHeaderMap& headers) {
    std::string token;
    if (!FetchAccessToken(token)) {
        return false;
    }
    headers.try_emplace("x-api-key", ask(applets::kContainerLogic, "getKyrClientID", "<noxml/>"));
    headers.try_emplace("Authorization", "Bearer " + token);
    return true;
}

void getLocaleForApplet(std::string& locale) {
    TavikUtils::XMLBuilder request("localize");
    request.root()
        .add("appletID", applets::kHomeView)
        .add("appletVersion", applets::kVersion)
        .add("path", DovrelBLMessageProcessor::GetInstance()->dictionaryPath());
    const std::string reply = ask(applets::kLocalisation, "GetLocaleForApplet", request.str());
    locale = reply.empty() ? "en_US" : reply;
}

bool LaunchExternalBrowserWithUrl(const std::string& url) {
    platform::desktop::openUrl(url);
    return true;
}

bool LaunchExternalBrowserWithParams(const std::string& url, const std::vector<std::string>& params) {
    const std::string address = params.empty() ? url : url + '?' + StringUtils::CombineStrings(params, "&");
    HOME_LOG(Debug, "DovrelUtils::LaunchExternalBrowserWithParams : URL %s", address.c_str());
    return LaunchExternalBrowserWithUrl(address);
}

bool LaunchApplication(const std::string& path) {
    if (bool isFolder = false; TavikUtils::FileUtils::PathExists(path, isFolder) && !isFolder) {
        platform::desktop::openPath(path);
    }
    return true;
}

std::string convertToUpperCase(const std::string& text) {
    return StringUtils::ToUpper(text);
}

bool getRedirectionParam(const std::string& filePath, const std::string& xpath, std::string& value) {
    HOME_LOG(Trace, "DovrelUtils::getRedirectionParam : filepath: %s", filePath.c_str());
    TavikUtils::XMLParser file;
    if (!file.initWithXMLPath(filePath)) {
        HOME_LOG(Error, "getting redirection param for key %s failed", xpath.c_str());
        return false;
    }
    const bool found = file.stringValueForXQuery(xpath, value);
    HOME_LOG(Trace, "redirection param for key %s, value : %s", xpath.c_str(), value.c_str());
    return found;
}

}  // namespace RoriZazurOZ::DovrelUtils
