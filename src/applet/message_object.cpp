/*
 * Turns a message between three forms: the object that owns its texts, the host's structure of
 * borrowed pointers, and a <command> document. One table pairs the element name of each header
 * text with its field in the object and in the structure, and the conversions and the null check
 * all walk it. The body, the flags and `requestID` follow rules of their own, so each conversion
 * handles them apart from the table.
 */
#include "applet/message_object.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "utils/xml_builder.h"
#include "utils/xml_parser.h"

namespace RoriZazurOZ {
namespace {

// Serves both ways: the lowest version whose `requestID` is read, and the version written into
// each outgoing structure.
constexpr int32_t kVersionWithRequestID = 2;

// A text that every message has.
struct TextField {
    // Doubles as the element name under <command>, so changing it changes the document.
    const char* name;
    std::string MessageObject::*owned;
    const char* MessageStruct::*borrowed;
};

// In the order of the <command> document. The body is required too, but takes another form there.
constexpr TextField kHeaderTexts[] = {
    {"targetType", &MessageObject::targetType, &MessageStruct::targetType},
    {"targetID", &MessageObject::targetID, &MessageStruct::targetID},
    {"targetVersion", &MessageObject::targetVersion, &MessageStruct::targetVersion},
    {"targetInstanceID", &MessageObject::targetInstanceID, &MessageStruct::targetInstanceID},
    {"sourceID", &MessageObject::sourceID, &MessageStruct::sourceID},
    {"sourceVersion", &MessageObject::sourceVersion, &MessageStruct::sourceVersion},
    {"sourceInstanceID", &MessageObject::sourceInstanceID, &MessageStruct::sourceInstanceID},
    {"message", &MessageObject::message, &MessageStruct::message},
};

// An embedded document comes back as markup, anything else as the text it stands for.
std::string readBody(TavikUtils::XMLParser& command) {
    static constexpr const char* kQuery = "//command/xmlData";
    TavikUtils::XMLNode* const node = command.getNodeForXQuery(kQuery);
    if (node == nullptr) {
        return {};
    }
    if (command.getMapFromNode(node).empty()) {
        return command.value(kQuery);
    }
    std::string markup;
    command.getNodeFirstChildString(node, markup);
    return markup;
}

void writeBody(TavikUtils::XMLBuilder& command, const std::string& body) {
    // The element is made first, so an empty body still leaves an <xmlData>. A body that
    // `appendDocument` refuses is stored as plain text instead.
    const TavikUtils::XMLElement element = command.root().child("xmlData");
    if (!body.empty() && !element.appendDocument(body)) {
        command.parser().setValueForXQuery("/command/xmlData", body);
    }
}

}  // namespace

MessageObject::MessageObject(const char* type, std::string name, std::string body, bool async)
    : targetType(type), message(std::move(name)), xmlData(std::move(body)), isAsync(async) {}

// Copies each text, so the object does not depend on `source` afterwards. The body and the header
// texts must not be null, since a std::string cannot be made from a null pointer;
// `IsValidMessageStruct` checks exactly these.
MessageObject::MessageObject(const MessageStruct& source)
    : xmlData(source.xmlData),
      isAsync(source.isAsync != 0),
      enableLog(source.enableLog != 0),
      mainThread(source.mainThread != 0),
      isMsgExternal(source.isMsgExternal != 0) {
    for (const TextField& field : kHeaderTexts) {
        this->*field.owned = source.*field.borrowed;
    }
    // The version is tested before the pointer is touched: with version 1 the field is not looked
    // at, and `requestID` keeps its default.
    if (source.version >= kVersionWithRequestID && source.requestID != nullptr) {
        requestID = source.requestID;
    }
}

MessageObject::MessageObject(const std::string& commandXml) {
    TavikUtils::XMLParser command;
    // Text that is empty or does not parse raises no error here: the object just keeps its
    // defaults.
    if (commandXml.empty() || !command.initWithXMLString(commandXml)) {
        return;
    }
    command.stringValueForXQuery("//command/requestID", requestID);
    for (const TextField& field : kHeaderTexts) {
        // For the first entry the query is "//command/targetType".
        command.stringValueForXQuery(std::string("//command/") + field.name, this->*field.owned);
    }
    xmlData = readBody(command);
    isAsync = command.value("//command/isAsync") == "true";
    // Logging is on unless the text is exactly "false", while the other two flags need exactly
    // "true". So "1" turns logging on but leaves `isAsync` off.
    enableLog = command.value("//command/enableLog") != "false";
    mainThread = command.value("//command/mainThread") == "true";
}

MessageObject MessageObject::forApplet(std::string id, std::string version, std::string name, std::string body) {
    MessageObject result(kTargetApplet, std::move(name), std::move(body), /*async=*/false);
    result.targetID = std::move(id);
    result.targetVersion = std::move(version);
    return result;
}

void MessageObject::setSender(std::string id, std::string version, std::string instanceID) {
    sourceID = std::move(id);
    sourceVersion = std::move(version);
    sourceInstanceID = std::move(instanceID);
}

bool MessageObject::IsValidMessageStruct(const MessageStruct* source) {
    // The null test on `source` comes first because the rest dereferences it. `requestID` is left
    // out, as it may be null.
    return source != nullptr && source->xmlData != nullptr &&
           std::ranges::all_of(kHeaderTexts,
                               [&](const TextField& field) { return source->*field.borrowed != nullptr; });
}

// The result points into this object's strings, so it holds only while the object lives and its
// texts stay unchanged.
MessageStruct MessageObject::convertToMessageStruct() const {
    MessageStruct result{
        .version = kVersionWithRequestID,
        .xmlData = xmlData.c_str(),
        .isAsync = isAsync,
        .enableLog = enableLog,
        .mainThread = mainThread,
        .requestID = requestID.c_str(),
        .isMsgExternal = isMsgExternal,
    };
    // The initializer above leaves the header pointers null; this loop fills them.
    for (const TextField& field : kHeaderTexts) {
        result.*field.borrowed = (this->*field.owned).c_str();
    }
    return result;
}

std::string MessageObject::ConvertToXMLString() const {
    using TavikUtils::BoolText;
    try {
        TavikUtils::XMLBuilder command("command");
        const TavikUtils::XMLElement root = command.root();
        root.add("requestID", requestID);
        for (const TextField& field : kHeaderTexts) {
            root.add(field.name, this->*field.owned);
        }
        root.add("isAsync", BoolText(isAsync));
        root.add("enableLog", BoolText(enableLog));
        root.add("mainThread", BoolText(mainThread));
        root.add("isMsgExternal", BoolText(isMsgExternal));
        writeBody(command, xmlData);
        // An empty result falls through to the same fallback as an exception, so the caller gets a
        // well-formed element either way.
        if (std::string text = command.str(); !text.empty()) {
            return text;
        }
    } catch (const std::exception&) {
        // Reported like a document that could not be made.
    }
    return "<undefined/>";
}

}  // namespace RoriZazurOZ
