#include "clients/tray_notification_data.h"

#include "clients/record_form.h"

namespace RoriZazurOZ {
namespace {

using NotificationIconType = TrayNotificationData::NotificationIconType;

constexpr EnumText<NotificationIconType> kIcons[] = {
    {NotificationIconType::Info, "info"},
    {NotificationIconType::Warning, "warning"},
    {NotificationIconType::Error, "error"},
    {NotificationIconType::App, "app"},
};

constexpr RecordField<TrayNotificationData> kFields[] = {
    enumField<&TrayNotificationData::iconType, kIcons>("iconType"),
    field<&TrayNotificationData::title>("title"),
    field<&TrayNotificationData::message>("message"),
    field<&TrayNotificationData::onActionMessage>("onActionMessage"),
    field<&TrayNotificationData::context>("context"),
    field<&TrayNotificationData::contextHasLocalizationInfo>("contextHasLocalizationInfo"),
    receiverField<TrayNotificationData>(),
};
constexpr RecordForm<TrayNotificationData> kForm{"TrayNotificationData", kFields};

}  // namespace

TrayNotificationData::TrayNotificationData(const std::string& xml) {
    kForm.read(*this, xml);
}

std::string TrayNotificationData::toXmlString() const {
    return kForm.write(*this);
}

NotificationIconType TrayNotificationData::getIconTypeFromString(const std::string& text) {
    return valueOf(kIcons, text);
}

std::string TrayNotificationData::getStringOfIconType(NotificationIconType value) {
    return textOf(kIcons, value);
}

}  // namespace RoriZazurOZ
