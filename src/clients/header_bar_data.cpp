#include "clients/header_bar_data.h"

#include <algorithm>

#include "clients/record_form.h"

namespace RoriZazurOZ {
namespace {

constexpr EnumText<int> kStates[] = {{0, "0"}, {1, "1"}, {2, "2"}, {3, "3"}};

constexpr RecordField<HeaderBarData> kFields[] = {
    field<&HeaderBarData::progress>("progress"),
    field<&HeaderBarData::showButton>("showButton"),
    field<&HeaderBarData::buttonText>("buttonText"),
    field<&HeaderBarData::glowIcon>("glowIcon"),
    field<&HeaderBarData::color>("color"),
    enumField<&HeaderBarData::headerBarState, kStates>("headerBarState"),
};
constexpr RecordForm<HeaderBarData> kForm{"HeaderBar", kFields};

bool isFieldName(const std::string& name) {
    return std::ranges::any_of(kFields, [&](const auto& entry) { return name == entry.name; });
}

}  // namespace

HeaderBarData::HeaderBarData(const std::string& xml) {
    TavikUtils::XMLParser document;
    TavikUtils::XMLNode* root = nullptr;
    if (document.initWithXMLString(xml) && document.getRootNode(root)) {
        data = document.getMapFromNode(root);
        kForm.readFields(*this, {document, std::string("/") + kForm.root});
    }
}

std::string HeaderBarData::toXmlString() const {
    TavikUtils::XMLBuilder document(kForm.root);
    for (const auto& [name, value] : data) {
        if (!isFieldName(name)) {
            document.root().add(name, value);
        }
    }
    kForm.writeFields(*this, document.root());
    return document.str();
}

const std::string& HeaderBarData::getData(const std::string& key) const {
    static const std::string* const kNone = new std::string;  // used while the process ends
    const auto entry = data.find(key);
    return entry != data.end() ? entry->second : *kNone;
}

bool HeaderBarData::hasActionReceiver() const {
    return !getData("actionMessage").empty();
}

}  // namespace RoriZazurOZ
