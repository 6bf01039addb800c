#pragma once

#include <string>

namespace RoriZazurOZ {

// The badge on the container's dock icon. Reading never fails; see clients/record_form.h.
struct DockData {
    DockData() = default;
    explicit DockData(const std::string& xml);
    std::string toXmlString() const;

    bool operator==(const DockData&) const = default;

    bool showCount = true;
    int count = 0;
};

}  // namespace RoriZazurOZ
