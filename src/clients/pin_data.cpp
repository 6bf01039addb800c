#include "clients/pin_data.h"

#include "clients/record_form.h"

namespace RoriZazurOZ {
namespace {

using PinType = PinData::PinType;

constexpr EnumText<PinType> kPins[] = {
    {PinType::None, "none"},
    {PinType::Error, "error"},
};

constexpr RecordField<PinData> kFields[] = {
    enumField<&PinData::type, kPins>("type"),
    field<&PinData::index>("index"),
};
constexpr RecordForm<PinData> kForm{"PinData", kFields};

}  // namespace

PinData::PinData(const std::string& xml) {
    kForm.read(*this, xml);
}

std::string PinData::toXmlString() const {
    return kForm.write(*this);
}

PinType PinData::getPinTypeFromString(const std::string& text) {
    return valueOf(kPins, text);
}

std::string PinData::getStringOfPinType(PinType value) {
    return textOf(kPins, value);
}

}  // namespace RoriZazurOZ
