#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/guarded.h"
#include "host/message.h"
#include "host/module.h"

// The host's small services. Each answers on the calling thread and is thread-safe. They never call the module from
// `answer` themselves: a test that wants them to sets a hook on the host.
namespace host {

// Answers each key, "$$$/Area/Name=Default text", with its default text unless it was given another.
class Localisation {
public:
    void setLocale(std::string locale) { m_locale.set(std::move(locale)); }
    // `name` is the key up to the "=". The module reads its texts once, while it starts.
    void setText(const std::string& name, const std::string& text);

    std::string answer(const Message& request) const;

private:
    std::string localise(const std::string& key) const;

    Guarded<std::string> m_locale{"en_US"};
    Guarded<std::map<std::string, std::string>> m_texts;
};

// Answers with the stored value, or else with the default that the request names.
class Preferences {
public:
    static constexpr const char* kHome = "com.velto.vosk.home";
    static constexpr const char* kShowSwitches = "com.velto.brem.notifications";

    void set(const std::string& key, const std::string& value, const std::string& space = kHome);
    std::optional<std::string> get(const std::string& key, const std::string& space = kHome) const;
    // For example "apps.general.showTimelineNotifications".
    void setShowSwitch(const std::string& key, bool bOn) { set(key, bOn ? "1" : "0", kShowSwitches); }
    void setLocalConfigPath(std::string path) { m_localConfigPath.set(std::move(path)); }

    std::string answer(const Message& request);

private:
    Guarded<std::map<std::pair<std::string, std::string>, std::string>> m_values;  // by namespace and key
    Guarded<std::string> m_localConfigPath;
};

// Keeps the module's property bindings and forwards changes of bound properties to it.
class Core {
public:
    explicit Core(ModuleLink& link) : m_link(link) {}

    // Returns the module's reply. Throws Missing if the module has not bound the property.
    std::string changeProperty(const std::string& propertyId, Element data);

    std::string answer(const Message& request);

private:
    ModuleLink& m_link;
    Guarded<std::map<std::string, std::string>> m_messageNames;  // by property id
};

class CommandCentre {
public:
    // The message types of the module's latest registration.
    std::vector<std::string> registeredTypes() const { return m_types.get(); }

    std::string answer(const Message& request);

private:
    Guarded<std::vector<std::string>> m_types;
};

}  // namespace host
