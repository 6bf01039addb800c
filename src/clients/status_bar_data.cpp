#include "clients/status_bar_data.h"

#include "clients/record_form.h"

namespace RoriZazurOZ {
namespace {

using ImageType = StatusBarData::ImageType;
using ActionType = StatusBarData::ActionType;

constexpr EnumText<ImageType> kImages[] = {
    {ImageType::None, "none"},
    {ImageType::Spinner, "spinner"},
    {ImageType::Pause, "pause"},
};

constexpr EnumText<ActionType> kActions[] = {
    {ActionType::None, "none"},
    {ActionType::Pause, "pause"},
    {ActionType::Resume, "resume"},
    {ActionType::Text, "text", /*readable=*/false},
};

constexpr RecordField<StatusBarData> kFields[] = {
    field<&StatusBarData::message>("message"),
    field<&StatusBarData::progress>("progress"),
    field<&StatusBarData::actionText>("actionText"),
    enumField<&StatusBarData::imageType, kImages>("imageType"),
    enumField<&StatusBarData::actionType, kActions>("actionType"),
    field<&StatusBarData::onActionMessage>("onActionMessage"),
    field<&StatusBarData::context>("context"),
    receiverField<StatusBarData>(),
};
constexpr RecordForm<StatusBarData> kForm{"StatusBar", kFields};

}  // namespace

StatusBarData::StatusBarData(const std::string& xml) {
    kForm.read(*this, xml);
}

std::string StatusBarData::toXmlString() const {
    return kForm.write(*this);
}

ImageType StatusBarData::getImageTypeFromString(const std::string& text) {
    return valueOf(kImages, text);
}

std::string StatusBarData::getStringOfImageType(ImageType value) {
    return textOf(kImages, value);
}

ActionType StatusBarData::getActionTypeFromString(const std::string& text) {
    return valueOf(kActions, text);
}

std::string StatusBarData::getStringOfActionType(ActionType value) {
    return textOf(kActions, value);
}

}  // namespace RoriZazurOZ
