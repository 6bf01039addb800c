#include "strings/display_data.h"

#include <vector>

#include "context/applet_ids.h"
#include "context/global_context.h"
#include "processor/message_processor.h"
#include "strings/catalogue.h"
#include "utils/xml_builder.h"

namespace RoriZazurOZ {
namespace {

constexpr const char* kAnswersQuery = "//localizedData/data";

// The service's reply to a request for `fullKeys`.
std::string requestTexts(const std::vector<std::string>& fullKeys, const std::string& path) {
    TavikUtils::XMLBuilder request("localize");
    request.root().add("appletID", applets::kHomeLogic).add("appletVersion", applets::kVersion).add("path", path);
    const auto keys = request.root().child("localizeData");
    for (const std::string& fullKey : fullKeys) {
        keys.add("data", fullKey);
    }
    return DovrelBLMessageProcessor::GetInstance()->sendSyncMessageToApplet(applets::kLocalisation, applets::kVersion,
                                                                            "LocalizeData", request.str());
}

}  // namespace

bool DisplayData::getAllLocalizedStrings(const std::string& path) {
    getLocalizedStrings(path);
    for (const CatalogueEntry& entry : displayCatalogue()) {
        m_texts[static_cast<std::size_t>(entry.text)] = getLocalizedString(std::string(entry.fullKey), path);
    }
    return true;
}

bool DisplayData::getLocalizedStrings(const std::string& path) {
    std::vector<std::string> batch;
    for (const CatalogueEntry& entry : displayCatalogue()) {
        if (entry.request == CatalogueEntry::Request::InBatch) {
            batch.emplace_back(entry.fullKey);
        }
    }

    TavikUtils::XMLParser reply;
    if (reply.initWithXMLString(requestTexts(batch, path))) {
        for (TavikUtils::XMLNode* answer : reply.nodes(kAnswersQuery)) {
            m_localizedStrings[reply.getAttrsMapOfNode(answer)["toLocalize"]] = reply.getMapOfNode(answer)["data"];
        }
    }
    return true;
}

std::string DisplayData::getLocalizedString(const std::string& fullKey, const std::string& path) const {
    if (const auto known = m_localizedStrings.find(fullKey); known != m_localizedStrings.end()) {
        return known->second;
    }
    TavikUtils::XMLParser reply;
    return reply.initWithXMLString(requestTexts({fullKey}, path)) ? reply.value(kAnswersQuery) : std::string();
}

bool getModifiedLocString(std::string& text, std::string_view placeholder, std::string_view value) {
    if (placeholder.empty()) {
        return true;
    }
    const std::size_t position = text.find(placeholder);
    if (position == std::string::npos) {
        return false;
    }
    text.replace(position, placeholder.size(), value);
    return true;
}

std::string localized(DisplayText text, std::initializer_list<std::string_view> values) {
    std::string result = GlobalContext::GetInstance()->m_displayData[text];
    int index = 0;
    for (const std::string_view value : values) {
        getModifiedLocString(result, "{" + std::to_string(index++) + "}", value);
    }
    return result;
}

}  // namespace RoriZazurOZ
