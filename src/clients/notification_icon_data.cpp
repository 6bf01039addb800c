#include "clients/notification_icon_data.h"

#include "clients/record_form.h"

namespace RoriZazurOZ {
namespace {

using NotificationIconType = NotificationIconData::NotificationIconType;

constexpr EnumText<NotificationIconType> kIcons[] = {
    {NotificationIconType::Normal, "normal"},       {NotificationIconType::Sync, "sync"},
    {NotificationIconType::SyncError, "syncerror"}, {NotificationIconType::SyncPaused, "syncpaused"},
    {NotificationIconType::Offline, "offline"},
};

constexpr RecordField<NotificationIconData> kFields[] = {
    enumField<&NotificationIconData::iconType, kIcons>("iconType"),
    field<&NotificationIconData::showCount>("showCount"),
    field<&NotificationIconData::count>("count"),
};
constexpr RecordForm<NotificationIconData> kForm{"NotificationIconData", kFields};

}  // namespace

NotificationIconData::NotificationIconData(const std::string& xml) {
    kForm.read(*this, xml);
}

std::string NotificationIconData::toXmlString() const {
    return kForm.write(*this);
}

NotificationIconType NotificationIconData::getIconTypeFromString(const std::string& text) {
    return valueOf(kIcons, text);
}

std::string NotificationIconData::getStringOfIconType(NotificationIconType value) {
    return textOf(kIcons, value);
}

}  // namespace RoriZazurOZ
