/*
 * Answers the module's requests from state kept in Guarded members, with one answer method for
 * each service that acts on the request's name. The setters let the host change what later
 * requests get. Core also works in the other direction: RegisterProperties has to arrive first,
 * since changeProperty sends under the message name that it stored.
 */
#include "host/services.h"

namespace host {

void Localisation::setText(const std::string& name, const std::string& text) {
    m_texts.with([&](auto& texts) { texts[name] = text; });
}

std::string Localisation::localise(const std::string& key) const {
    const size_t equals = key.find('=');
    return m_texts.with([&](const auto& texts) {
        // For "$$$/A/B=Text" a text given for "$$$/A/B" wins, and "Text" is the fallback. A key
        // without "=" is looked up whole and is its own fallback.
        if (const auto given = texts.find(key.substr(0, equals)); given != texts.end()) {
            return given->second;
        }
        return equals == std::string::npos ? key : key.substr(equals + 1);
    });
}

std::string Localisation::answer(const Message& request) const {
    if (request.name == "GetLocaleForApplet") {
        return m_locale.get();
    }
    if (request.name != "LocalizeData") {
        return {};
    }
    Element texts("localizedData");
    for (const std::string& key : request.texts("/localize/localizeData/data")) {
        // The full key goes back in toLocalize, which ties each text to the key it answers.
        texts.children.push_back(Element("data", localise(key)).with("toLocalize", key));
    }
    return texts.toString();
}

void Preferences::set(const std::string& key, const std::string& value, const std::string& space) {
    m_values.with([&](auto& values) { values[{space, key}] = value; });
}

std::optional<std::string> Preferences::get(const std::string& key, const std::string& space) const {
    return m_values.with([&](const auto& values) {
        const auto stored = values.find({space, key});
        return stored != values.end() ? std::optional(stored->second) : std::nullopt;
    });
}

std::string Preferences::answer(const Message& request) {
    const Xml body = request.xml();
    if (body.name() != "ovraprefs") {
        return "Failure";
    }
    if (request.name == "GetValue") {
        // The default serves only when nothing is stored; a stored empty string is returned as it
        // is.
        return get(body.text("key"), body.text("appID")).value_or(body.text("default"));
    }
    if (request.name == "GetLocalConfigXmlPath") {
        return Element("ovraprefs", {Element("output", m_localConfigPath.get())}).toString();
    }
    if (request.name == "SetValue") {
        set(body.text("key"), body.text("value"), body.text("appID"));
    }
    return "Success";
}

std::string Core::changeProperty(const std::string& propertyId, Element data) {
    const std::string messageName = m_messageNames.get()[propertyId];
    // Looking up an unbound property yields an empty name.
    if (messageName.empty()) {
        throw Missing("a binding of the property " + propertyId);
    }
    const Element change("propertyChange", {Element("propertyID", propertyId), Element("data", {std::move(data)})});
    return m_link.send("Core", messageName, change.toString());
}

std::string Core::answer(const Message& request) {
    if (request.name == "RegisterProperties") {
        const Xml bindings = request.xml();
        // One registration binds all its properties to the same message name, and a later one
        // replaces the name of a property bound before.
        for (const std::string& propertyId : bindings.texts("/propertyBindings/propertyID")) {
            m_messageNames.with([&](auto& names) { names[propertyId] = bindings.text("@targetMessage"); });
        }
    }
    return {};
}

std::string CommandCentre::answer(const Message& request) {
    if (request.name == "VOSK.CmdCntr.registerMsg") {
        m_types.set(request.texts("/msgTypes/msgType"));
    }
    return {};
}

}  // namespace host
