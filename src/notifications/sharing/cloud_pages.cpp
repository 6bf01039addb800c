#include "notifications/sharing/cloud_pages.h"

#include "applet/log.h"
#include "context/dovrel_utils.h"
#include "context/global_context.h"
#include "notifications/core/actions.h"

namespace RoriZazurOZ {

bool passesAllowList(const std::string& url, const char* className) {
    if (DovrelUtils::checkURLForValidity(url)) {
        return true;
    }
    HOME_LOG(Warn, "%s : URL not whitelisted. Cancelling url launch : %s", className, url.c_str());
    return false;
}

std::string activityPageOf(const std::string& url) {
    return url + "&section=activity";
}

void openPublicCloudPage(const std::string& url) {
    openThroughLogin(url, {.scope = "openid,zephyra", .responseType = "token", .withProxyCredentials = false});
}

void openEnterpriseCloudPage(const std::string& url, const std::string& cloudId) {
    const CloudProperties cloud = GlobalContext::GetInstance()->m_userSettings.cloud(cloudId);
    openThroughLogin(url, {.clientId = cloud.jumpTargetClientId,
                           .scope = cloud.jumpTargetScope,
                           .responseType = "code",
                           .withProxyCredentials = false});
}

}  // namespace RoriZazurOZ
