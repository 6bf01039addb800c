#include "notifications/apps/add_on_status.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

#include "applet/log.h"
#include "notifications/apps/xml_payload.h"
#include "notifications/core/actions.h"
#include "strings/display_data.h"
#include "utils/process_utils.h"

namespace RoriZazurOZ {
namespace {

using enum DisplayText;

constexpr const char* kAddOnLink = "0";

// How much of the add-on's name a toast has room for, in bytes.
constexpr std::size_t kUsualNameLimit = 60;
constexpr std::size_t kShortNameLimit = 20;
constexpr std::size_t kWholeName = std::string::npos;

struct Success {
    std::string_view status;
    DisplayText viewText;
    DisplayText trayText;
};

constexpr Success kSuccesses[] = {
    {"installed", AddOnInstalled, TrayAddOnInstalled},
    {"updated", AddOnUpdated, TrayAddOnUpdated},
    {"removed", AddOnRemoved, TrayAddOnRemoved},
};

// What a failure's text names besides the add-on; the payload must supply it.
enum class Detail { None, ErrorCode, ConflictingApp };
// What a click on its toast opens.
enum class Page { None, Error, AddOn };

struct Failure {
    std::string_view errorType;
    DisplayText trayText;
    Detail detail;
    Page page;
    std::size_t nameLimit;
};

constexpr Failure kFailures[] = {
    {"AppRequired", TrayAddOnErrorAppRequired, Detail::ErrorCode, Page::Error, kShortNameLimit},
    {"AppConflicting", TrayAddOnErrorAppConflicting, Detail::ConflictingApp, Page::None, kWholeName},
    {"InstallFailed", TrayAddOnErrorInstallFailed, Detail::ErrorCode, Page::Error, kWholeName},
    {"RemoveFailed", TrayAddOnErrorRemoveFailed, Detail::None, Page::None, kWholeName},
    {"Retry1", TrayAddOnErrorRetry1, Detail::None, Page::None, kWholeName},
    {"Retry2", TrayAddOnErrorRetry2, Detail::None, Page::None, kWholeName},
    {"Retry3", TrayAddOnErrorRetry3, Detail::None, Page::AddOn, kWholeName},
    {"RemoveFailedAppConflicting", TrayAddOnErrorRemoveFailedAppConflicting, Detail::ConflictingApp, Page::None,
     kWholeName},
};

const Failure* findFailure(std::string_view errorType) {
    const Failure* failure = std::ranges::find(kFailures, errorType, &Failure::errorType);
    return failure == std::end(kFailures) ? nullptr : failure;
}

}  // namespace

bool AddOnsNotificationStatus::readDetails(const XmlPayload& payload) {
    return payload.requireNotEmpty("//add-on/state/status", m_status, "No add-on status found in notification.. ",
                                   "Add-On status should not be empty.. ") &&
           (!hasFailed() || readFailure(payload));
}

bool AddOnsNotificationStatus::readFailure(const XmlPayload& payload) {
    if (!payload.requireNotEmpty("//add-on/state/errorInfo/errorType", m_errorType,
                                 "No errorType found in notification.. ", "Add-On errorType should not be empty.. ")) {
        return false;
    }
    const Failure* failure = findFailure(m_errorType);
    const Detail detail = failure != nullptr ? failure->detail : Detail::None;

    if (detail == Detail::ConflictingApp &&
        !payload.requireNotEmpty("//add-on/state/errorInfo/conflictingAppName", m_errorDetail,
                                 "No conflicting app name found in notification.. ",
                                 "Conflicting app name should not be empty.. ")) {
        return false;
    }
    if (!payload.read("//add-on/state/errorInfo/errorURL", m_errorURL)) {
        HOME_LOG(Debug, "No error url found in notification.. %s", payload.document().text.c_str());
    }
    return detail != Detail::ErrorCode ||
           payload.requireNotEmpty("//add-on/state/errorInfo/errorCode", m_errorDetail,
                                   "No error code in notification.. ", "errorCode should not be empty.. ");
}

bool AddOnsNotificationStatus::generateNotificationMessageString() {
    m_osTrayTitle = localized(ProductName);
    return hasFailed() ? wordFailure() : wordSuccess();
}

bool AddOnsNotificationStatus::wordSuccess() {
    const Success* success = std::ranges::find(kSuccesses, std::string_view(m_status), &Success::status);
    if (success == std::end(kSuccesses)) {
        HOME_LOG(Error, "Undefined Add-On Status");
        return false;
    }
    const std::string name = m_addOnName.html();
    m_messageHTML = localized(success->viewText, {m_addOnURL.empty() ? htmlStrong(name) : htmlLink(kAddOnLink, name)});
    m_osTrayMessage = localized(success->trayText, {getTruncatedName(m_addOnName.raw, kUsualNameLimit)});
    return true;
}

bool AddOnsNotificationStatus::wordFailure() {
    const Failure* failure = findFailure(m_errorType);
    if (failure == nullptr) {
        HOME_LOG(Error, "Undefined Add-On Errortype");
        return false;
    }
    const std::string name = getTruncatedName(m_addOnName.raw, failure->nameLimit);
    m_osTrayMessage = failure->detail == Detail::None ? localized(failure->trayText, {name})
                                                      : localized(failure->trayText, {name, m_errorDetail});
    return true;
}

void AddOnsNotificationStatus::addMarkupBeforeMessage(TavikUtils::XMLElement notification) const {
    notification.add("serviceIcon", m_iconPath);
}

bool AddOnsNotificationStatus::takeActionOnItem(const std::string& actionXml) {
    const std::optional<std::string> link = clickedLink(actionXml);
    if (link == kAddOnLink && !m_addOnURL.empty()) {
        openThroughLogin(m_addOnURL);
        Analytics::WexEvent event = feedReadEvent("AddOnsNotificationStatus");
        event.params.emplace_back("Product_ID", m_addOnName.html());
        event.params.emplace_back("Product_Version", m_addOnVersion.html());
        reportEvent(std::move(event));
    }
    return link.has_value();
}

bool AddOnsNotificationStatus::takeActionOnOSTrayItem(const std::string& /*actionXml*/) {
    if (!hasFailed()) {
        openPanelFromToast(PanelToOpen::Home);
        return true;
    }
    const Failure* failure = findFailure(m_errorType);
    if (failure == nullptr || m_errorURL.empty()) {
        return false;
    }
    if (failure->page == Page::None) {
        return true;
    }

    const std::string& url = failure->page == Page::Error ? m_errorURL : m_addOnURL;
    HOME_LOG(Debug, "AddOnsNotificationStatus::takeActionOnOSTrayItem : launching url : %s", url.c_str());
    if (failure->page == Page::Error) {
        TavikUtils::ProcessUtils::OpenURL(url);
    } else {
        openThroughLogin(url);
    }
    return true;
}

}  // namespace RoriZazurOZ
