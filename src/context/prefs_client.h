// The client of the host's preference service, for one namespace.
//
// Every request is synchronous. Any thread may use a client once `initLocalConfig`, if it is called at all, is over.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "applet/external_gateway.h"

namespace TavikUtils {
class XMLParser;
}

namespace RoriZazurOZ {

struct PrefsManagerClientInfo {
    std::string senderId;
    std::string senderVersion;
    std::string senderInstanceId;
    std::string serviceId;
    std::string serviceVersion;
    std::string appID;  // the namespace
    bool encrypted = false;
};

class PrefsManagerWrapper {
public:
    // `gateway` must outlive the client.
    PrefsManagerWrapper(const ExternalGatewayBase* gateway, PrefsManagerClientInfo info);

    void sendMessageFromClient(const std::string& message, const std::string& body, std::string& reply) const;
    // Stores a value without waiting for the service's word, in order with the module's other messages; a thread
    // that holds a lock may call it. `delivered` is as for ExternalGatewayBase::post.
    void postValue(const std::string& key, const std::string& value, bool persist,
                   std::function<void()> delivered = {}) const;

    // These two hand back the reply as it came, "Failure" included, and are always true.
    bool getValue(const std::string& key, const std::string& defaultValue, std::string& value,
                  bool global = false) const;
    bool getVoskConfigXmlPath(std::string& reply) const;

    // These two are true only for the reply "Success".
    bool setValue(const std::string& key, const std::string& value, bool persist, bool global = false) const;
    bool save() const;

    // Always true.
    bool clearPrefCache(bool global = false) const;

    // --- The host's local configuration file.

    // Asks where the file is and adds what it holds; the first value of a name stays. False when it cannot be read.
    bool initLocalConfig();
    std::string getNamespaceProperty(const std::string& space, const std::string& property,
                                     const char* defaultValue) const;
    // `url` after the file's redirections of a whole address, of a scheme and host, or of a host, tried in that order.
    std::string getRedirectionUrl(const std::string& url) const;

    // The scheme with its "://", which is "http://" for an address without one.
    static std::string getProtocolFromURL(const std::string& url);
    static std::string getHostNameWithPortFromURL(const std::string& url);

private:
    using StringMap = std::map<std::string, std::string>;

    std::string ask(const std::string& message, const std::string& body) const;
    MessageObject request(const std::string& message, const std::string& body) const;
    std::string setValueBody(const std::string& key, const std::string& value, bool persist, bool global) const;
    void readNamespaces(TavikUtils::XMLParser& config);
    void readRedirections(TavikUtils::XMLParser& config);

    const ExternalGatewayBase* m_gateway;
    const PrefsManagerClientInfo m_info;
    StringMap m_hostRedirections;
    std::map<std::string, StringMap> m_namespaceProperties;
};

}  // namespace RoriZazurOZ
