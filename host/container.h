#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/guarded.h"
#include "host/journal.h"
#include "host/message.h"
#include "host/module.h"

namespace host {

// What the container answers until it is told otherwise.
inline constexpr const char* kContainerVersion = "4.2.0.17";
inline constexpr const char* kUserId = "user-1";
inline constexpr const char* kAccessToken = "stand-in-access-token";
inline constexpr const char* kClientId = "stand-in-client";
inline constexpr const char* kProxyUser = "proxy-user";
inline constexpr const char* kProxyPassword = "stand-in-proxy-password";

// A page opened through the login service. Its key in a journal is its URL.
struct Jump {
    std::string url;
    std::string clientId;
    std::string scope;
    std::string responseType;

    bool matches(const std::string& key) const { return url == key; }
};

struct Cloud {
    std::string id;
    std::string name;
    std::string assetStorageUri;
    std::string fileViewUri;
    std::string jumpTargetClientId;
    std::string jumpTargetScope;
};

// The signed-in user's configuration. What is left unset or empty is not sent.
struct UserContext {
    std::vector<std::string> allowList;
    std::optional<std::string> assetServerUrl;
    std::optional<std::string> webServerUrl;
    std::optional<bool> designLibrary;
    std::optional<bool> filesPanel;
    std::optional<bool> privateCloud;
};

// The container's logic applet: the user's account, the login service and the alerts. Thread-safe.
class Container {
public:
    explicit Container(ModuleLink& link);

    // Without a token the profile has no AccessToken element.
    void setUser(std::string userId, std::optional<std::string> accessToken);
    void withholdToken();
    void setProxyCredentials(std::string user, std::string password);
    // 0 opens the page; 66 and 68 are network failures, 190 and 191 ask for proxy credentials.
    void setJumpResult(int code);
    // For example "FontsPanel".
    void setHiddenPanels(std::vector<std::string> names);

    // Each move returns the module's reply.
    std::string sendUserContext(const UserContext& context);
    std::string sendClouds(const std::vector<Cloud>& clouds);
    std::string signIn();
    // Sends "SigningOut", then "SignedOut".
    std::string signOut();
    // Presses the button of an alert that arrived as "ShowAlert".
    std::string actOnAlert(const Message& alert);

    std::string answer(const Message& request);
    void record(const Message& request);

    Journal<Jump> jumps{"login jump"};

private:
    struct State {
        std::string userId;
        std::optional<std::string> accessToken;
        std::string proxyUser;
        std::string proxyPassword;
        int jumpResult = 0;
        std::vector<std::string> hiddenPanels;
    };

    ModuleLink& m_link;
    Guarded<State> m_state;
};

}  // namespace host
