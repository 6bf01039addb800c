// The XML form of a UI record: a root element and a list of fields, from which the record is both written and read.
//
//     constexpr RecordField<DockData> kFields[] = {field<&DockData::showCount>("showCount"), ...};
//     constexpr RecordForm<DockData> kForm{"Dock", kFields};
//
// Every field is written, in the order of the list. Reading never fails: a text that is not XML leaves the record as
// it was, and a missing element reads as the empty text. A flag is true only for "true", a number is the leading
// decimal number or 0, and an enumeration goes by its table (clients/enum_texts.h).
#pragma once

#include <span>
#include <string>

#include "clients/action_receiver_client_info.h"
#include "clients/enum_texts.h"
#include "utils/string_conversions.h"
#include "utils/xml_builder.h"
#include "utils/xml_parser.h"

namespace RoriZazurOZ {

// The element whose children are being read: `node` if there is one, else whatever `path` finds.
struct FieldSource {
    TavikUtils::XMLParser& document;
    std::string path;
    TavikUtils::XMLNode* node = nullptr;

    std::string text(const char* child) const {
        return node != nullptr ? document.childValue(node, child).value_or("") : document.value(path + '/' + child);
    }
};

template <typename Record>
struct RecordField {
    const char* name;
    void (*write)(const Record& record, const char* name, TavikUtils::XMLElement parent);
    void (*read)(Record& record, const char* name, const FieldSource& parent);
};

template <typename Record>
struct RecordForm {
    const char* root;
    std::span<const RecordField<Record>> fields;

    void writeFields(const Record& record, TavikUtils::XMLElement parent) const {
        for (const RecordField<Record>& entry : fields) {
            entry.write(record, entry.name, parent);
        }
    }

    void readFields(Record& record, const FieldSource& parent) const {
        for (const RecordField<Record>& entry : fields) {
            entry.read(record, entry.name, parent);
        }
    }

    std::string write(const Record& record) const {
        TavikUtils::XMLBuilder document(root);
        writeFields(record, document.root());
        return document.str();
    }

    void read(Record& record, const std::string& xml) const {
        if (TavikUtils::XMLParser document; document.initWithXMLString(xml)) {
            readFields(record, {document, std::string("/") + root});
        }
    }
};

namespace record_detail {

template <typename Record, typename Value>
Record ownerOf(Value Record::*);
template <auto Member>
using Owner = decltype(ownerOf(Member));

inline const std::string& toText(const std::string& value) {
    return value;
}
inline std::string toText(bool value) {
    return TavikUtils::BoolText(value);
}
inline std::string toText(int value) {
    return StringUtils::IntToNativeString(value);
}

inline void fromText(const std::string& text, std::string& value) {
    value = text;
}
inline void fromText(const std::string& text, bool& value) {
    value = text == "true";
}
inline void fromText(const std::string& text, int& value) {
    value = StringUtils::NativeStringToInt(text);
}

}  // namespace record_detail

// A text, a flag or a number.
template <auto Member, typename Record = record_detail::Owner<Member>>
constexpr RecordField<Record> field(const char* element) {
    return {
        element,
        [](const Record& record, const char* name, TavikUtils::XMLElement parent) {
            parent.add(name, record_detail::toText(record.*Member));
        },
        [](Record& record, const char* name, const FieldSource& parent) {
            record_detail::fromText(parent.text(name), record.*Member);
        },
    };
}

template <auto Member, const auto& Texts, typename Record = record_detail::Owner<Member>>
constexpr RecordField<Record> enumField(const char* element) {
    return {
        element,
        [](const Record& record, const char* name, TavikUtils::XMLElement parent) {
            parent.add(name, textOf(Texts, record.*Member));
        },
        [](Record& record, const char* name, const FieldSource& parent) {
            record.*Member = valueOf(Texts, parent.text(name));
        },
    };
}

inline constexpr RecordField<ActionReceiverClientInfo> kReceiverFields[] = {
    field<&ActionReceiverClientInfo::id>("id"),
    field<&ActionReceiverClientInfo::version>("version"),
    field<&ActionReceiverClientInfo::instanceId>("instanceId"),
};
inline constexpr RecordForm<ActionReceiverClientInfo> kReceiverForm{"ActionReceiverClientInfo", kReceiverFields};

// The record's `receiver`, which is read from wherever in the document it first stands.
template <typename Record>
constexpr RecordField<Record> receiverField() {
    return {
        kReceiverForm.root,
        [](const Record& record, const char* name, TavikUtils::XMLElement parent) {
            kReceiverForm.writeFields(record.receiver, parent.child(name));
        },
        [](Record& record, const char* name, const FieldSource& parent) {
            kReceiverForm.readFields(record.receiver, {parent.document, std::string("//") + name});
        },
    };
}

}  // namespace RoriZazurOZ
