// The user's configuration as the server gives it to the container: feature switches, server addresses and clouds.
#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "applet/log.h"
#include "context/global_context.h"
#include "processor/handler_support.h"
#include "processor/message_processor.h"
#include "utils/text_operations.h"
#include "utils/xml_parser.h"

namespace RoriZazurOZ {
namespace {

constexpr const char* kEnabled = "ENABLED";

struct FeatureEntry {
    std::string state;
    // Only an enabled entry with child elements has one.
    std::optional<std::string> value;
};

void extendAllowList(GlobalContext& context, const FeatureEntry& entry) {
    auto urls = StringUtils::Split(StringUtils::Trim(entry.value.value_or(""), " \t\r\n"), "{|}");
    std::erase(urls, "");
    context.m_userSettings.addWhitelistedUrls(urls);
}

// nullopt when the entry leaves the earlier address in place.
std::optional<std::string> serverAddress(const FeatureEntry& entry, const char* server) {
    if (!entry.value) {
        return std::nullopt;
    }
    HOME_LOG(Debug, "Got %s server url : %s", server, entry.value->c_str());
    const std::size_t last = entry.value->find_last_not_of(' ');
    if (last == std::string::npos) {
        return std::nullopt;
    }
    return entry.value->substr(0, last + 1);
}

void setAssetServer(GlobalContext& context, const FeatureEntry& entry) {
    if (auto address = serverAddress(entry, "T4M")) {
        context.m_userSettings.setAssetServerUrl(std::move(*address));
    }
}

void setWebServer(GlobalContext& context, const FeatureEntry& entry) {
    if (auto address = serverAddress(entry, "Qix")) {
        context.m_userSettings.setWebServerUrl(std::move(*address));
    }
}

template <std::atomic<bool> GlobalContext::*Switch>
void onUnlessRefused(GlobalContext& context, const FeatureEntry& entry) {
    context.*Switch = entry.state != "false";
}

template <std::atomic<bool> GlobalContext::*Switch>
void onIfEnabled(GlobalContext& context, const FeatureEntry& entry) {
    context.*Switch = entry.state == kEnabled;
}

struct Feature {
    std::string_view id;
    void (*apply)(GlobalContext&, const FeatureEntry&);
};

constexpr Feature kFeatures[] = {
    {"com.velto.tavik.brem.v1.collaboration.whitelisted.urls", extendAllowList},
    {"com.velto.tavik.brem.v1.t4m.assets.server", setAssetServer},
    {"com.velto.tavik.brem.v1.qix.server.url", setWebServer},
    {"com.velto.tavik.brem.v1.market.designLibrary", onUnlessRefused<&GlobalContext::m_bDesignLibraryEnabled>},
    {"com.velto.tavik.brem.v1.filesPanelEnabled", onUnlessRefused<&GlobalContext::m_bFilesPanelEnabled>},
    {"com.velto.tavik.brem.v1.qixePrivate", onIfEnabled<&GlobalContext::m_bPrivateCloudEnabled>},
};

void applyFeature(const TavikUtils::XMLParser& parser, TavikUtils::XMLNode* node) {
    auto attributes = parser.getAttrsMapOfNode(node);
    const Feature* feature = std::ranges::find(kFeatures, attributes["id"], &Feature::id);
    if (feature == std::end(kFeatures)) {
        return;
    }

    FeatureEntry entry{attributes["state"], std::nullopt};
    if (auto children = parser.getMapFromNode(node); entry.state == kEnabled && !children.empty()) {
        entry.value = children["data"];
    }
    feature->apply(*GlobalContext::GetInstance(), entry);
}

constexpr std::pair<const char*, std::string CloudProperties::*> kCloudFields[] = {
    {"//assetStorageUri", &CloudProperties::assetStorageUri},
    {"//fileViewUri", &CloudProperties::fileViewUri},
    {"//name", &CloudProperties::name},
    {"//jumpTargetClientId", &CloudProperties::jumpTargetClientId},
    {"//jumpTargetScope", &CloudProperties::jumpTargetScope},
};

// A cloud that lacks an element is left out.
void addCloud(UserSettings::CloudList& clouds, const std::string& cloudXml) {
    TavikUtils::XMLParser parser;
    std::string id;
    if (!parser.initWithXMLString(cloudXml) || !parser.stringValueForXQuery("//id", id)) {
        return;
    }
    CloudProperties cloud;
    for (const auto& [query, field] : kCloudFields) {
        if (!parser.stringValueForXQuery(query, cloud.*field)) {
            return;
        }
    }
    clouds[id] = std::move(cloud);
}

}  // namespace

ProcessMessageOutput DovrelBLMessageProcessor::UserContextData(Body body) {
    TavikUtils::XMLParser parser;
    if (!parser.initWithXMLString(body)) {
        return replies::kFailure;
    }
    for (TavikUtils::XMLNode* entry : parser.nodes("//feature-response/feature-entry")) {
        applyFeature(parser, entry);
    }
    return replies::kSuccess;
}

ProcessMessageOutput DovrelBLMessageProcessor::UpdateCloudList(Body body) {
    HOME_LOG(Trace, "DovrelBLMessageProcessor::UpdateCloudList received");
    UserSettings& settings = GlobalContext::GetInstance()->m_userSettings;
    TavikUtils::XMLParser parser;
    if (!parser.initWithXMLString(body)) {
        settings.setCloudList({});
        HOME_LOG(Error, "Failed to parse Notification : %s", body.c_str());
        return replies::kFailure;
    }

    UserSettings::CloudList clouds;
    for (TavikUtils::XMLNode* node : parser.nodes("//clouds/cloud")) {
        if (std::string cloudXml; parser.getXMLStringOfNode(node, cloudXml)) {
            addCloud(clouds, cloudXml);
        }
    }
    settings.setCloudList(std::move(clouds));
    return replies::kSuccess;
}

}  // namespace RoriZazurOZ
