#pragma once

#include <map>
#include <string>

namespace RoriZazurOZ {

// The container's header bar. Reading never fails; see clients/record_form.h.
struct HeaderBarData {
    HeaderBarData() = default;
    explicit HeaderBarData(const std::string& xml);
    std::string toXmlString() const;

    // The empty text for a key that `data` lacks.
    const std::string& getData(const std::string& key) const;
    bool hasActionReceiver() const;

    bool operator==(const HeaderBarData&) const = default;

    std::string progress;
    bool showButton = false;
    std::string buttonText;
    int headerBarState = 0;  // 0 to 3
    // Further elements, written ahead of the fields. Reading puts every element here, those of the fields too;
    // writing takes those from the fields alone.
    std::map<std::string, std::string> data;
    bool glowIcon = false;
    int color = 0;
};

}  // namespace RoriZazurOZ
