#pragma once

#include <string>

#include "applet/external_gateway.h"
#include "clients/action_receiver_client_info.h"
#include "clients/alert_data.h"
#include "clients/alert_with_list_data.h"
#include "clients/dock_data.h"
#include "clients/header_bar_data.h"
#include "clients/kyr_jump_url_data.h"
#include "clients/notification_icon_data.h"
#include "clients/pin_data.h"
#include "clients/proxy_credentials.h"
#include "clients/self_update_data.h"
#include "clients/status_bar_data.h"
#include "clients/tray_notification_data.h"

namespace RoriZazurOZ {

// Who sends a client's requests, and the container applet that gets them.
struct ContainerClientInfo {
    std::string sourceID;
    std::string sourceVersion;
    std::string sourceInstanceID;
    std::string targetID;
    std::string targetVersion;
};

// Asks the container's logic applet to act on the container's own UI. Each request is one message, and unless it says
// otherwise is true only for the reply "true". Any thread may call. A synchronous request blocks until the host
// returns; an asynchronous one may instead wait in the module's queue for the container's lane, and is then false,
// since its reply is not seen (no caller in the module acts on the result of an asynchronous request).
class ContainerClient {
public:
    // `gateway` must outlive the client.
    ContainerClient(ContainerClientInfo info, const ExternalGatewayBase* gateway);
    virtual ~ContainerClient() = default;

    // The transport of every request. Returns the reply.
    virtual std::string sendMessageFromClient(const std::string& message, const std::string& body, bool isAsync,
                                              bool mainThread) const;
    // Names this client's sender as the receiver.
    void fillClientInfo(ActionReceiverClientInfo& receiver) const;

    // --- Requests without arguments

    bool hideStatusBar() const { return ask("HideStatusBar", Mode::Async); }
    bool ShowFileOpenDialog() const { return ask("ShowFileOpenDialog", Mode::AsyncOnMainThread); }
    bool ShowProxyDialog() const { return ask("ShowProxyDialog", Mode::Async); }
    bool showNavigationBar() const { return ask("ShowNavigationBar", Mode::Async); }
    bool hideNavigationBar() const { return ask("HideNavigationBar", Mode::Async); }
    bool hideHeaderBar() const { return ask("HideHeaderBar", Mode::Async); }
    bool showWaitingSpinnerToUI() const { return ask("ShowWaitingSpinner", Mode::Sync, ""); }
    bool enableSignOut() const { return ask("EnableSignOut", Mode::Async); }
    bool disableSignOut() const { return ask("DisableSignOut", Mode::Async); }
    bool enableMainWindowToHide() const { return ask("EnableMainWindowToHide", Mode::Async); }
    bool disableMainWindowToHide() const { return ask("DisableMainWindowToHide", Mode::Async); }
    bool openHelpLink() const { return ask("OpenHelpLink", Mode::Async); }
    bool enableQuit() const { return ask("EnableQuit", Mode::Async); }
    bool disableQuit() const { return ask("DisableQuit", Mode::Async); }
    bool enablePreferences() const { return ask("EnablePreferences", Mode::Async); }
    bool disablePreferences() const { return ask("DisablePreferences", Mode::Async); }
    bool restartTidemill() const { return ask("RestartTidemill", Mode::Async); }
    bool isOfflineMode() const { return ask("IsOfflineMode", Mode::Sync); }
    bool ShowContainerWindow() const { return ask("ShowContainerWindow", Mode::Sync); }
    void removeHostFileIssueUIBar() const { send("RemoveHostFileIssueUIBar", Mode::Async, ""); }
    // False only when the container is showing it already.
    bool showPII() const { return send("showPII", Mode::Sync) != "PII_ShowingNow"; }

    // --- Requests whose body is the caller's

    bool ShowFileOpenDialog(const std::string& body) const {
        return ask("ShowFileOpenDialogWithData", Mode::AsyncOnMainThread, body);
    }
    bool showBottomBarWithClose(const std::string& body) const {
        return ask("ShowBottomBarWithClose", Mode::Async, body);
    }
    bool removeBottomBarWithClose(const std::string& body) const {
        return ask("RemoveBottomBarWithClose", Mode::Async, body);
    }
    void doHostFileSanityCheckAndShowErrorIfAny(const std::string& body) const {
        send("DoHostFileSanityCheckAndShowErrorIfAny", Mode::Async, body);
    }
    // Returns the reply.
    std::string launchKyrJumpUrl(const std::string& body) const { return send("LaunchKyrJumpURL", Mode::Sync, body); }

    // --- Requests that carry a record

    bool updateDock(const DockData& dock) const { return ask("UpdateDock", Mode::Async, dock.toXmlString()); }
    bool pinNavigationTab(const PinData& pin) const { return ask("PinNavigationTab", Mode::Async, pin.toXmlString()); }
    bool showHeaderBar(const HeaderBarData& bar) const { return ask("ShowHeaderBar", Mode::Async, bar.toXmlString()); }
    bool changeNotificationIcon(const NotificationIconData& icon) const {
        return ask("ChangeNotificationIcon", Mode::Async, icon.toXmlString());
    }
    bool doSelfUpdate(const SelfUpdateData& update) const;
    // The container's result code, numbered like those of the HTTP client; 0 when the reply is no number.
    int openKyrJumpUrl(const KyrJumpUrlData& jump) const;

    // --- Requests that the user can act on. Each overwrites the record's receiver with this client's sender.

    bool showStatusBar(StatusBarData& bar) const { return ask("ShowStatusBar", Mode::Async, addressed(bar)); }
    bool showAlert(AlertData& alert) const { return ask("ShowAlert", Mode::Sync, addressed(alert)); }
    bool ShowContinueOfflineBar(AlertData& alert) const {
        return ask("ShowContinueOfflineBar", Mode::Sync, addressed(alert));
    }
    bool showAlertWithList(AlertWithListData& alert) const {
        return ask("ShowAlertWithList", Mode::Async, addressed(alert));
    }
    // The receiver is overwritten whatever the flag says.
    bool showTrayNotification(TrayNotificationData& tray, bool /*fillReceiver*/) const {
        return ask("ShowTrayNotification", Mode::Async, addressed(tray));
    }

    // --- Requests for data

    // Assigns the reply in any case; false when it is empty.
    bool getProfileDataXml(std::string& profileXml) const;
    // False when the reply is not XML. What the reply lacks is left as it was.
    bool getProxyCredentials(ProxyCredentials& credentials) const;

private:
    enum class Mode { Sync, Async, AsyncOnMainThread };

    static constexpr const char* kNoArguments = "<container/>";

    std::string send(const char* message, Mode mode, const std::string& body = kNoArguments) const;
    // What sendMessageFromClient does, for a message that the host may be asked not to log.
    std::string deliver(const std::string& message, const std::string& body, bool isAsync, bool mainThread,
                        bool mayBeLogged) const;
    bool ask(const char* message, Mode mode, const std::string& body = kNoArguments) const;

    template <typename Record>
    std::string addressed(Record& record) const {
        fillClientInfo(record.receiver);
        return record.toXmlString();
    }

    ContainerClientInfo m_info;
    const ExternalGatewayBase* m_gateway;
};

}  // namespace RoriZazurOZ
