#include "clients/alert_data.h"

#include "clients/record_form.h"

namespace RoriZazurOZ {
namespace {

using ScrimType = AlertData::ScrimType;
using AlertIconType = AlertData::AlertIconType;

constexpr EnumText<ScrimType> kScrims[] = {
    {ScrimType::NoNetwork, "no_network"},
    {ScrimType::Modal, "modal"},
    {ScrimType::HideModal, "hide_modal"},
    {ScrimType::HideNoNetwork, "hide_no_network"},
    {ScrimType::SignIn, "signin"},
    {ScrimType::Generic, "generic"},
    {ScrimType::NoNetworkRetryAfter, "no_network_retryafter"},
};

constexpr EnumText<AlertIconType> kIcons[] = {
    {AlertIconType::Panel, "panel"},
    {AlertIconType::Warn, "warn"},
};

constexpr RecordField<AlertData> kFields[] = {
    field<&AlertData::showIcon>("showIcon"),
    enumField<&AlertData::iconType, kIcons>("iconType"),
    field<&AlertData::titleText>("titleText"),
    field<&AlertData::alertText>("alertText"),
    field<&AlertData::isModal>("isModal"),
    field<&AlertData::onActionMessage>("onActionMessage"),
    field<&AlertData::context>("context"),
    field<&AlertData::okText>("okText"),
    field<&AlertData::cancelText>("cancelText"),
    enumField<&AlertData::visibilityState, kScrims>("visibilityState"),
    receiverField<AlertData>(),
};
constexpr RecordForm<AlertData> kForm{"AlertData", kFields};

}  // namespace

AlertData::AlertData(const std::string& xml) {
    kForm.read(*this, xml);
}

std::string AlertData::toXmlString() const {
    return kForm.write(*this);
}

ScrimType AlertData::getScrimTypeFromString(const std::string& text) {
    return valueOf(kScrims, text);
}

std::string AlertData::getStringOfScrimType(ScrimType value) {
    return textOf(kScrims, value);
}

AlertIconType AlertData::getAlertIconTypeFromString(const std::string& text) {
    return valueOf(kIcons, text);
}

std::string AlertData::getStringOfAlertIconType(AlertIconType value) {
    return textOf(kIcons, value);
}

}  // namespace RoriZazurOZ
