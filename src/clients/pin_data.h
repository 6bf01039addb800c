#pragma once

#include <string>

namespace RoriZazurOZ {

// A mark on one of the container's navigation tabs. Reading never fails; see clients/record_form.h.
struct PinData {
    enum class PinType { None, Error };

    PinData() = default;
    explicit PinData(const std::string& xml);
    std::string toXmlString() const;

    static PinType getPinTypeFromString(const std::string& text);
    static std::string getStringOfPinType(PinType value);

    bool operator==(const PinData&) const = default;

    PinType type = PinType::None;
    int index = -1;
};

}  // namespace RoriZazurOZ
