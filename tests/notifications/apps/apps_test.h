// What the tests of the app, add-on and font notifications share.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/panel_test.h"

namespace apps_test {

using Fields = std::map<std::string, std::string>;
using Params = std::vector<std::pair<std::string, std::string>>;

inline constexpr int kLogWarn = 40;
inline constexpr int kLogError = 50;

inline constexpr const char* kInstalled = "APP_INSTALL_NOTIFICATIONS";
inline constexpr const char* kUpdated = "UPDATE_INSTALL_NOTIFICATIONS";
inline constexpr const char* kTrial = "APP_START_TRIAL_NOTIFICATIONS";
inline constexpr const char* kUpdate = "UPDATES_AVAILABLE_NOTIFICATIONS";
inline constexpr const char* kNewApp = "NEWAPP_AVAILABLE_NOTIFICATIONS";

// The buttons and links of an offer.
inline constexpr int kIgnore = 0;
inline constexpr int kInstall = 1;
inline constexpr int kCancel = 3;
inline constexpr int kReleaseNotes = 15;
inline constexpr int kClose = 16;
inline constexpr int kMoreInformation = 17;

inline constexpr const char* kInfoUrl = "https://apps.example/info?a=1&b=2";

// An element with one child for each field, followed by `more`.
inline host::Element record(const std::string& name, const Fields& fields,
                            const std::vector<host::Element>& more = {}) {
    host::Element element(name);
    for (const auto& [field, text] : fields) {
        element.children.emplace_back(field, text);
    }
    element.children.insert(element.children.end(), more.begin(), more.end());
    return element;
}

inline host::Element icon() {
    return host::Element("iconInfo").with("iconId", "7").with("iconPath", "/icons/a&b.png");
}

// The app is "Pen & Ink" unless `fields` name another.
inline host::Notification app(const std::string& id, const std::string& subType, Fields fields = {},
                              std::vector<host::Element> more = {}) {
    fields.try_emplace("productName", "Pen & Ink");
    more.push_back(icon());
    return {.id = id,
            .type = "APPS_NOTIFICATIONS",
            .subType = subType,
            .payload = record("product", fields, more).toString()};
}

// An update or a new app. The module knows it by its context, not by the engine's id.
inline host::Notification offer(const std::string& context, const std::string& subType, Fields fields = {},
                                std::vector<host::Element> more = {}) {
    fields["updateContext"] = context;
    return app("engine-" + context, subType, std::move(fields), std::move(more));
}

// The parameters that a notification gave an event, without the standard ones that follow them.
inline Params ownParams(const host::Event& event) {
    const auto standard = std::ranges::find(event.params, "OS", &Params::value_type::first);
    return {event.params.begin(), standard};
}

template <typename Fixture>
class WithNotifications : public Fixture {
protected:
    host::Toast toastOf(const std::string& id) const {
        return this->host.tray.toasts.waitForCount(1, [&](const host::Toast& toast) { return toast.id() == id; })
            .back();
    }

    // The tabs that the view has been told to switch to.
    std::vector<std::string> tabs() const {
        std::vector<std::string> ids;
        for (const host::Message& message : this->host.view.messages.all("SwitchTabOnClick")) {
            ids.push_back(message.text("panelId"));
        }
        return ids;
    }

    // The toast leads to `tab`: at once while the view is open, and otherwise as soon as it is back.
    void expectLeadsTo(const host::Toast& toast, const std::string& tab) {
        this->host.view.messages.clear();
        EXPECT_EQ(this->host.tray.click(toast), "Success");
        this->host.view.documentReady();
        this->host.view.messages.waitFor("SwitchTabOnClick");
        EXPECT_THAT(tabs(), ::testing::ElementsAre(tab));

        this->host.view.quit();
        this->host.view.messages.clear();
        this->host.tray.click(toast);
        this->host.view.documentReady();
        this->host.view.messages.waitFor("SwitchTabOnClick");
        EXPECT_THAT(tabs(), ::testing::ElementsAre(tab));
        EXPECT_FALSE(this->host.analytics.events.has(
            [](const host::Event& event) { return event.code.starts_with("VOSK_HOME_QS_"); }));
    }

    // The notification reaches neither view nor tray, and the log has `reason` at `level`.
    void expectRejected(const host::Notification& notification, const std::string& reason, int level = kLogError) {
        SCOPED_TRACE(reason);
        this->host.clearRecords();
        this->publish({notification});
        EXPECT_FALSE(this->host.view.timeline.has());
        EXPECT_FALSE(this->host.tray.toasts.has());
        EXPECT_EQ(this->host.log.last(reason).level, level);
    }
};

using AppsTest = WithNotifications<support::PanelTest>;

}  // namespace apps_test
