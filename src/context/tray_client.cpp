#include "context/tray_client.h"

#include <utility>

#include "context/applet_ids.h"

namespace RoriZazurOZ {

NotificationManagerClient::NotificationManagerClient(const ExternalGatewayBase* gateway,
                                                     NotificationManagerClientInfo sender)
    : m_gateway(gateway), m_sender(std::move(sender)) {}

std::string NotificationManagerClient::showTrayNotification(TrayNotificationData& toast, bool isAsync,
                                                            bool mainThread) const {
    using Receiver = ActionReceiverClientInfo;
    for (const auto field : {&Receiver::id, &Receiver::version, &Receiver::instanceId}) {
        if ((toast.receiver.*field).empty()) {
            toast.receiver.*field = m_sender.*field;
        }
    }
    return send("ShowTrayNotification", toast.toXmlString(), isAsync, mainThread);
}

void NotificationManagerClient::sendMessageToTrayNotificationManager(const std::string& name, const std::string& body,
                                                                     bool isAsync) const {
    send(name, body, isAsync, false);
}

std::string NotificationManagerClient::send(const std::string& name, const std::string& body, bool isAsync,
                                            bool mainThread) const {
    MessageObject request = MessageObject::forApplet(applets::kTray, applets::kVersion, name, body);
    request.setSender(m_sender.id, m_sender.version, m_sender.instanceId);
    request.isAsync = isAsync;
    request.mainThread = mainThread;
    return m_gateway->sendMessage(request);
}

}  // namespace RoriZazurOZ
