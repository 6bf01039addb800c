#include "host/container.h"

#include <utility>

#include "host/secrets.h"

namespace host {
namespace {

constexpr const char* kNoBody = "<noxml/>";

Element feature(const std::string& name, const char* state, std::vector<Element> children = {}) {
    return Element("feature-entry", std::move(children))
        .with("id", "com.velto.tavik.brem.v1." + name)
        .with("state", state);
}

std::vector<Element> featuresOf(const UserContext& context) {
    std::vector<Element> features;
    const auto addValue = [&](const char* name, const std::optional<std::string>& value) {
        if (value) {
            features.push_back(feature(name, "ENABLED", {Element("data", *value)}));
        }
    };
    const auto addSwitch = [&](const char* name, std::optional<bool> bOn, const char* on, const char* off) {
        if (bOn) {
            features.push_back(feature(name, *bOn ? on : off));
        }
    };

    std::optional<std::string> allowList;
    for (const std::string& entry : context.allowList) {
        allowList = allowList ? *allowList + "{|}" + entry : entry;
    }
    addValue("collaboration.whitelisted.urls", allowList);
    addValue("t4m.assets.server", context.assetServerUrl);
    addValue("qix.server.url", context.webServerUrl);
    addSwitch("market.designLibrary", context.designLibrary, "true", "false");
    addSwitch("filesPanelEnabled", context.filesPanel, "true", "false");
    addSwitch("qixePrivate", context.privateCloud, "ENABLED", "DISABLED");
    return features;
}

Element toElement(const Cloud& cloud) {
    return {"cloud",
            {Element("id", cloud.id), Element("name", cloud.name), Element("assetStorageUri", cloud.assetStorageUri),
             Element("fileViewUri", cloud.fileViewUri), Element("jumpTargetClientId", cloud.jumpTargetClientId),
             Element("jumpTargetScope", cloud.jumpTargetScope)}};
}

}  // namespace

Container::Container(ModuleLink& link) : m_link(link) {
    setUser(kUserId, kAccessToken);
    setProxyCredentials(kProxyUser, kProxyPassword);
}

void Container::setUser(std::string userId, std::optional<std::string> accessToken) {
    addSecret(accessToken.value_or(""));
    m_state.with([&](State& state) {
        state.userId = std::move(userId);
        state.accessToken = std::move(accessToken);
    });
}

void Container::withholdToken() {
    m_state.with([](State& state) { state.accessToken.reset(); });
}

void Container::setProxyCredentials(std::string user, std::string password) {
    addSecret(password);
    m_state.with([&](State& state) {
        state.proxyUser = std::move(user);
        state.proxyPassword = std::move(password);
    });
}

void Container::setJumpResult(int code) {
    m_state.with([&](State& state) { state.jumpResult = code; });
}

void Container::setHiddenPanels(std::vector<std::string> names) {
    m_state.with([&](State& state) { state.hiddenPanels = std::move(names); });
}

std::string Container::sendUserContext(const UserContext& context) {
    const Element body("feature-response", featuresOf(context));
    return m_link.send(applet::kContainer, "UserContextData", body.toString());
}

std::string Container::sendClouds(const std::vector<Cloud>& clouds) {
    Element body("clouds");
    for (const Cloud& cloud : clouds) {
        body.children.push_back(toElement(cloud));
    }
    return m_link.send(applet::kContainer, "UpdateCloudList", body.toString());
}

std::string Container::signIn() {
    return m_link.send(applet::kContainer, "SignInComplete", kNoBody);
}

std::string Container::signOut() {
    m_link.send(applet::kContainer, "SigningOut", kNoBody);
    return m_link.send(applet::kContainer, "SignedOut", kNoBody);
}

std::string Container::actOnAlert(const Message& alert) {
    return m_link.send(applet::kContainer, alert.text("onActionMessage"), alert.text("context"));
}

std::string Container::answer(const Message& request) {
    const State state = m_state.get();
    if (request.name == "GetApplicationVersion") {
        return Element("application", {Element("version", kContainerVersion)}).toString();
    }
    if (request.name == "GetUserProfileXml") {
        Element profile("profileData", {Element("UserID", state.userId)});
        if (state.accessToken) {
            profile.children.emplace_back("AccessToken", *state.accessToken);
        }
        return profile.toString();
    }
    if (request.name == "GetProxyCredentials") {
        return Element("proxy-preferences",
                       {Element("proxy-user", state.proxyUser), Element("proxy-password", state.proxyPassword)})
            .toString();
    }
    if (request.name == "GetHiddenPanelListXml") {
        return Element("panels", elements("panel", state.hiddenPanels)).toString();
    }
    if (request.name == "getKyrClientID") {
        return kClientId;
    }
    if (request.name == "OpenKyrJumpURL") {
        return std::to_string(state.jumpResult);
    }
    return request.name == "IsOfflineMode" ? "false" : "true";
}

void Container::record(const Message& request) {
    if (request.name == "OpenKyrJumpURL") {
        const Xml jump = request.xml();
        jumps.add({jump.text("redirectURI"), jump.text("clientId"), jump.text("scope"), jump.text("responseType")});
    }
}

}  // namespace host
