#include "context/analytics.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "applet/log.h"
#include "context/applet_ids.h"
#include "context/guide_steps.h"
#include "processor/message_processor.h"
#include "utils/localization_utils.h"
#include "utils/os_utils.h"
#include "utils/string_utils.h"
#include "utils/xml_builder.h"

namespace RoriZazurOZ {
namespace {

// Where an event comes from: the timeline and the guide, or the list of updates and requests.
enum class Product { None, Home, UpdatesAndRequests };

// What the events of one code carry beside the facts about the system.
struct EventRule {
    std::string_view code;
    Product product = Product::None;
    const char* subCode = nullptr;
    const char* feedType = nullptr;
};

constexpr const char* kNullSubCode = "NULL_SUB_CODE";

constexpr auto kEventRules = std::to_array<EventRule>({
    {"VOSK_HOME_FEED_READ", Product::Home, kNullSubCode},
    {"VOSK_UC_ACCEPT_REQUEST", Product::UpdatesAndRequests, kNullSubCode},
    {"VOSK_UC_REJECT_REQUEST", Product::UpdatesAndRequests, kNullSubCode},
    {"VOSK_UC_ACCEPT_ALL", Product::UpdatesAndRequests, kNullSubCode},
    {"VOSK_UC_UPDATE_ALL", Product::UpdatesAndRequests, kNullSubCode, "ProductUpdated"},
    {"VOSK_UC_ERRORS", Product::UpdatesAndRequests},
    {"VOSK_UC_VISITS", Product::UpdatesAndRequests},
    {"VOSK_UC_ACTION_TYPE", Product::UpdatesAndRequests},
});

EventRule ruleOf(std::string_view code) {
    if (findGuideStep(&GuideStep::doneEvent, code) != nullptr ||
        findGuideStep(&GuideStep::skippedEvent, code) != nullptr) {
        return {code, Product::Home};
    }
    const auto rule = std::ranges::find(kEventRules, code, &EventRule::code);
    return rule == kEventRules.end() ? EventRule{code} : *rule;
}

}  // namespace

bool Analytics::WexEvent::addEventAttribute(const char* name, const char* value) {
    if (name == nullptr || value == nullptr) {
        return false;
    }
    params.emplace_back(name, value);
    return true;
}

bool Analytics::WexEvent::toXMLString(std::string& out) const {
    TavikUtils::XMLBuilder event("event");
    const auto addUnlessEmpty = [&event](const char* name, const std::string& text) {
        if (!text.empty()) {
            event.root().add(name, text);
        }
    };
    event.root().add("eventCode", eventCode);
    addUnlessEmpty("eventSubCode", eventSubCode);
    addUnlessEmpty("userGuid", userGuid);
    addUnlessEmpty("eventReqActionCode", eventReqActionCode);
    addUnlessEmpty("userTID", userTID);
    addUnlessEmpty("blob", blob);
    const auto paramData = event.root().child("eventParamData");
    for (const auto& [name, value] : params) {
        paramData.child("eventParam", value).attribute("name", name);
    }
    return event.parser().getXMLString(out);
}

bool Analytics::ClientAppDescriptor::toXMLString(std::string& out) const {
    TavikUtils::XMLBuilder descriptor("ClientAppDescriptor");
    descriptor.root()
        .add("clientAppName", clientAppName)
        .add("clientAppVersion", clientAppVersion)
        .add("wexPrefix", wexPrefix);
    return descriptor.parser().getXMLString(out);
}

void HomeAnalyticsManager::initialize() {
    TavikUtils::OSUtils::OSVersion version;
    TavikUtils::OSUtils::GetCurrentOSVersion(version);
    m_osVersion =
        StringUtils::StdStringFromStringWithFormat("%ld.%ld.%ld", version.major, version.minor, version.bugFix);
    m_os = "Mac";  // the name under which the analytics service knows this module's reports
    TavikUtils::LocalizationUtils::GetOSLocale(m_osLanguage);

    TavikUtils::XMLParser reply;
    if (reply.initWithXMLString(DovrelBLMessageProcessor::GetInstance()->sendSyncMessageToApplet(
            applets::kContainerLogic, applets::kVersion, "GetApplicationVersion", "<noxml/>"))) {
        m_appVersion = reply.value("//version");
    }
}

void HomeAnalyticsManager::sendAnalyticsData(Analytics::WexEvent event) const {
    if (event.eventCode.empty()) {
        return;
    }
    auto& params = event.params;
    params.insert(params.end(), {{"OS", m_os}, {"OSVersion", m_osVersion}, {"OS_Lang", m_osLanguage}});

    const EventRule rule = ruleOf(event.eventCode);
    if (rule.subCode != nullptr) {
        event.eventSubCode = rule.subCode;
    }
    if (rule.feedType != nullptr) {
        params.emplace_back("VOSK_newsFeed_type", rule.feedType);
    }
    if (rule.product == Product::Home) {
        params.insert(params.end(),
                      {{"Product_ID", "Home"}, {"Product_Version", m_appVersion}, {"Product_Language", m_osLanguage}});
    } else if (rule.product == Product::UpdatesAndRequests) {
        params.emplace_back("Product_ID", "UC");
    }

    std::string body;
    event.toXMLString(body);
    HOME_LOG(Trace, "Sending Analytics event : %s", body.c_str());
    // Reported from clicks, under the notification manager's lock: the event goes out once it is let go of.
    DovrelBLMessageProcessor::GetInstance()->postSyncMessageToApplet(applets::kAnalytics, applets::kVersion,
                                                                     "vosk.analytics.wex.sendEvent", body);
}

}  // namespace RoriZazurOZ
