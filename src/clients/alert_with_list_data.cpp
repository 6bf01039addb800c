#include "clients/alert_with_list_data.h"

#include "clients/record_form.h"

namespace RoriZazurOZ {
namespace {

using AlertType = AlertWithListData::AlertType;
using AlertWithListIconType = AlertWithListData::AlertWithListIconType;
using AlertTextIcon = AlertWithListData::AlertTextIcon;
using Entry = AlertWithListData::MessageDetails;

constexpr EnumText<AlertType> kTypes[] = {
    {AlertType::Modal, "modal"},
    {AlertType::Float, "float"},
    {AlertType::ModalNoTitle, "modal_noTitle"},
    {AlertType::ModalNoTitleFloat, "modal_noTitle_float"},
};

constexpr EnumText<AlertWithListIconType> kIcons[] = {
    {AlertWithListIconType::AppsError, "AppsError"},
    {AlertWithListIconType::FontsError, "FontsError"},
    {AlertWithListIconType::FilesError, "FilesError"},
    {AlertWithListIconType::App, "App"},
};

constexpr EnumText<AlertTextIcon> kEntryIcons[] = {
    {AlertTextIcon::Warning, "warning"},
    {AlertTextIcon::None, "none"},
};

constexpr RecordField<Entry> kEntryFields[] = {
    field<&Entry::heading>("heading"),   field<&Entry::subHeading>("subHeading"),
    field<&Entry::linkText>("linkText"), enumField<&Entry::iconType, kEntryIcons>("iconType"),
    field<&Entry::context>("context"),   field<&Entry::onActionMessage>("onActionMessage"),
};
constexpr RecordForm<Entry> kEntryForm{"message", kEntryFields};

void writeMessages(const AlertWithListData& alert, const char* name, TavikUtils::XMLElement parent) {
    const TavikUtils::XMLElement list = parent.child(name);
    for (const Entry& entry : alert.messages) {
        kEntryForm.writeFields(entry, list.child(kEntryForm.root));
    }
}

void readMessages(AlertWithListData& alert, const char* name, const FieldSource& parent) {
    for (TavikUtils::XMLNode* node : parent.document.nodes(parent.path + '/' + name + '/' + kEntryForm.root)) {
        const FieldSource source{parent.document, {}, node};
        Entry& entry = alert.messages.emplace_back();
        for (const RecordField<Entry>& entryField : kEntryFields) {
            // Here a missing element keeps its default: an empty icon is a warning, an absent one is none.
            if (parent.document.childValue(node, entryField.name)) {
                entryField.read(entry, entryField.name, source);
            }
        }
    }
}

constexpr RecordField<AlertWithListData> kFields[] = {
    enumField<&AlertWithListData::type, kTypes>("type"),
    field<&AlertWithListData::title>("title"),
    field<&AlertWithListData::heading>("heading"),
    field<&AlertWithListData::subHeading>("subHeading"),
    field<&AlertWithListData::picture>("picture"),
    field<&AlertWithListData::linkText>("linkText"),
    enumField<&AlertWithListData::iconType, kIcons>("iconType"),
    field<&AlertWithListData::onActionMessage>("onActionMessage"),
    field<&AlertWithListData::sendViaMainThread>("sendViaMainThread"),
    field<&AlertWithListData::context>("context"),
    receiverField<AlertWithListData>(),
    field<&AlertWithListData::okText>("okText"),
    field<&AlertWithListData::cancelText>("cancelText"),
    field<&AlertWithListData::tertiatyButtonText>("tertiatyButtonText"),
    {"messages", writeMessages, readMessages},
};
constexpr RecordForm<AlertWithListData> kForm{"AlertWithList", kFields};

}  // namespace

AlertWithListData::AlertWithListData(const std::string& xml) {
    kForm.read(*this, xml);
}

std::string AlertWithListData::toXmlString() const {
    return kForm.write(*this);
}

AlertType AlertWithListData::getAlertTypeFromString(const std::string& text) {
    return valueOf(kTypes, text);
}

std::string AlertWithListData::getStringOfAlertType(AlertType value) {
    return textOf(kTypes, value);
}

AlertWithListIconType AlertWithListData::getIconTypeFromString(const std::string& text) {
    return valueOf(kIcons, text);
}

std::string AlertWithListData::getStringOfIconType(AlertWithListIconType value) {
    return textOf(kIcons, value);
}

AlertTextIcon AlertWithListData::getIconTextTypeFromString(const std::string& text) {
    return valueOf(kEntryIcons, text);
}

std::string AlertWithListData::getStringOfIconTextType(AlertTextIcon value) {
    return textOf(kEntryIcons, value);
}

}  // namespace RoriZazurOZ
