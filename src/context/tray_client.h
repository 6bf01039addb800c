#pragma once

#include <string>

#include "applet/external_gateway.h"
#include "clients/action_receiver_client_info.h"
#include "clients/tray_notification_data.h"

namespace RoriZazurOZ {

// The sender of a client's requests, which also gets the clicks on its toasts.
using NotificationManagerClientInfo = ActionReceiverClientInfo;

// Talks to the host's tray-notification service. Any thread may call.
class NotificationManagerClient {
public:
    // `gateway` must outlive the client.
    NotificationManagerClient(const ExternalGatewayBase* gateway, NotificationManagerClientInfo sender);

    // Fills what the toast's receiver leaves empty with the sender's ids. Returns the reply.
    std::string showTrayNotification(TrayNotificationData& toast, bool isAsync, bool mainThread) const;
    void sendMessageToTrayNotificationManager(const std::string& name, const std::string& body, bool isAsync) const;

private:
    std::string send(const std::string& name, const std::string& body, bool isAsync, bool mainThread) const;

    const ExternalGatewayBase* m_gateway;
    const NotificationManagerClientInfo m_sender;
};

}  // namespace RoriZazurOZ
