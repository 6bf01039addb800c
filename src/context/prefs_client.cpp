/*
 * Turns preference reads and writes into small XML bodies, sends them through the gateway to the
 * service named in the client info, and returns the reply text or compares it with "Success".
 * Calls that need the reply go through `ask`, while `postValue` builds the same kind of message
 * and leaves it to the gateway's `post`. The rest loads the host's configuration file into two
 * maps, namespace properties and host redirections. The lookups read these maps without a lock, so
 * loading must be over before other threads use them.
 */
#include "context/prefs_client.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "utils/string_utils.h"
#include "utils/xml_builder.h"

namespace RoriZazurOZ {
namespace {

using TavikUtils::BoolText;
using TavikUtils::XMLNode;
using TavikUtils::XMLParser;

constexpr std::string_view kSuccess = "Success";
constexpr std::string_view kSchemeEnd = "://";

// Adds the fields in the order given. "global" is written only when it is true, so a body without
// that element stands for a request that is not global.
std::string requestBody(std::initializer_list<std::pair<const char*, std::string>> fields, bool global = false) {
    TavikUtils::XMLBuilder body("ovraprefs");
    for (const auto& [name, text] : fields) {
        body.root().add(name, text);
    }
    if (global) {
        body.root().add("global", BoolText(true));
    }
    return body.str();
}

}  // namespace

PrefsManagerWrapper::PrefsManagerWrapper(const ExternalGatewayBase* gateway, PrefsManagerClientInfo info)
    : m_gateway(gateway), m_info(std::move(info)) {}

MessageObject PrefsManagerWrapper::request(const std::string& message, const std::string& body) const {
    MessageObject request = MessageObject::forApplet(m_info.serviceId, m_info.serviceVersion, message, body);
    request.setSender(m_info.senderId, m_info.senderVersion, m_info.senderInstanceId);
    return request;
}

void PrefsManagerWrapper::sendMessageFromClient(const std::string& message, const std::string& body,
                                                std::string& reply) const {
    reply = m_gateway->sendMessageToHost(request(message, body));
}

std::string PrefsManagerWrapper::ask(const std::string& message, const std::string& body) const {
    std::string reply;
    sendMessageFromClient(message, body, reply);
    return reply;
}

bool PrefsManagerWrapper::getValue(const std::string& key, const std::string& defaultValue, std::string& value,
                                   bool global) const {
    // The default travels with the request, so it is the service that applies it; nothing here
    // replaces an empty or failed reply with it.
    value = ask("GetValue", requestBody({{"appID", m_info.appID},
                                         {"key", key},
                                         {"default", defaultValue},
                                         {"encrypted", BoolText(m_info.encrypted)}},
                                        global));
    return true;
}

// Shared by `setValue` and `postValue`, so that a stored value has the same form whether or not
// the caller waits.
std::string PrefsManagerWrapper::setValueBody(const std::string& key, const std::string& value, bool persist,
                                              bool global) const {
    return requestBody({{"appID", m_info.appID},
                        {"key", key},
                        {"value", value},
                        {"encrypted", BoolText(m_info.encrypted)},
                        {"persist", BoolText(persist)}},
                       global);
}

bool PrefsManagerWrapper::setValue(const std::string& key, const std::string& value, bool persist, bool global) const {
    return ask("SetValue", setValueBody(key, value, persist, global)) == kSuccess;
}

void PrefsManagerWrapper::postValue(const std::string& key, const std::string& value, bool persist,
                                    std::function<void()> delivered) const {
    // Sent with `global` false, as this path offers no choice of it; a global value has to go
    // through `setValue`.
    m_gateway->post(request("SetValue", setValueBody(key, value, persist, false)), std::move(delivered));
}

bool PrefsManagerWrapper::save() const {
    return ask("Save", requestBody({{"appID", m_info.appID}})) == kSuccess;
}

bool PrefsManagerWrapper::clearPrefCache(bool global) const {
    // The reply is dropped, so a caller cannot learn from the result whether the cache was
    // cleared.
    ask("ClearPrefCache", requestBody({{"appID", m_info.appID}, {"encrypted", BoolText(m_info.encrypted)}}, global));
    return true;
}

bool PrefsManagerWrapper::getVoskConfigXmlPath(std::string& reply) const {
    reply = ask("GetLocalConfigXmlPath", requestBody({{"appID", m_info.appID}}));
    return true;
}

bool PrefsManagerWrapper::initLocalConfig() {
    std::string replyText;
    XMLParser reply;
    // The path request itself reports no failure, so the parse is the real check: a bare "Failure"
    // is not XML and ends the load here, before either map is touched.
    if (!getVoskConfigXmlPath(replyText) || !reply.initWithXMLString(replyText)) {
        return false;
    }
    const std::string path = reply.value("//output");
    XMLParser config;
    if (path.empty() || !config.initWithXMLPath(path)) {
        return false;
    }
    readNamespaces(config);
    readRedirections(config);
    return true;
}

void PrefsManagerWrapper::readNamespaces(XMLParser& config) {
    for (XMLNode* space : config.nodes("//OvraConfig/config/namespace[@name]")) {
        // Creates the entry even for a namespace without properties, and sections of the same name
        // add to one map.
        StringMap& properties = m_namespaceProperties[config.getAttrsMapOfNode(space)["name"]];
        int count = 0;
        TavikUtils::XMLNodeList* children = config.getChildrenNodeList(space, &count);
        for (int index = 0; index < count; ++index) {
            XMLNode* property = config.getNodeAtIndexFromNodeList(children, index);
            // Empty values are left out, so that a later lookup falls back to the caller's default
            // instead of finding an empty text.
            if (std::string value; config.getNodeXMLString(property, value) && !value.empty()) {
                properties.emplace(config.getAttrsMapOfNode(property)["name"], value);
            }
        }
    }
}

void PrefsManagerWrapper::readRedirections(XMLParser& config) {
    for (XMLNode* link : config.nodes("//OvraConfig/redirections/hostRedirections/link")) {
        StringMap ends = config.getMapFromNode(link);
        // Indexing gives an empty text for a missing end, so a link that lacks "from" or "to" is
        // skipped just like one where it is empty.
        if (!ends["from"].empty() && !ends["to"].empty()) {
            m_hostRedirections.emplace(ends["from"], ends["to"]);
        }
    }
}

std::string PrefsManagerWrapper::getNamespaceProperty(const std::string& space, const std::string& property,
                                                      const char* defaultValue) const {
    if (const auto properties = m_namespaceProperties.find(space); properties != m_namespaceProperties.end()) {
        if (const auto found = properties->second.find(property); found != properties->second.end()) {
            return found->second;
        }
    }
    // A null default is turned into an empty text, since a std::string must not be built from a
    // null pointer.
    return defaultValue != nullptr ? defaultValue : "";
}

std::string PrefsManagerWrapper::getRedirectionUrl(const std::string& url) const {
    // Without a '?', `find` gives npos and the base is the whole address. For "host/a?b=1" the
    // base is "host/a"; if that is redirected to "new/c", the result is "new/c?b=1", with the
    // query kept.
    const std::string base = url.substr(0, url.find('?'));
    if (const auto whole = m_hostRedirections.find(base); whole != m_hostRedirections.end()) {
        return whole->second + url.substr(base.size());
    }
    const std::string host = getHostNameWithPortFromURL(url);
    // Scheme and host come first, so a redirection for one scheme wins over one for the bare host.
    // The first match returns, so redirections are not chained.
    for (const std::string& from : {getProtocolFromURL(url) + host, host}) {
        if (const auto found = m_hostRedirections.find(from); found != m_hostRedirections.end()) {
            return StringUtils::StringFindAndReplace(url, from, found->second);
        }
    }
    return url;
}

std::string PrefsManagerWrapper::getProtocolFromURL(const std::string& url) {
    if (url.empty()) {
        return {};
    }
    const std::size_t schemeEnd = url.find(kSchemeEnd);
    // The separator is part of the result: with "https" before it, it is found at 5, and 5 + 3 = 8
    // characters are kept.
    return schemeEnd == std::string::npos ? "http://" : url.substr(0, schemeEnd + kSchemeEnd.size());
}

std::string PrefsManagerWrapper::getHostNameWithPortFromURL(const std::string& url) {
    const std::size_t schemeEnd = url.find(kSchemeEnd);
    // The case without a separator needs its own branch: npos + 3 wraps round to 2 and would cut
    // off the first two characters of the host.
    const std::string rest = schemeEnd == std::string::npos ? url : url.substr(schemeEnd + kSchemeEnd.size());
    // Cuts at the first '/' after the scheme, so "host:80/a" gives "host:80"; without a slash the
    // whole rest is kept.
    return rest.substr(0, rest.find('/'));
}

}  // namespace RoriZazurOZ
