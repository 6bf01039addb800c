// The container's alert for an unreachable network, and the retry that it offers.
#include "clients/container_client.h"
#include "context/global_context.h"
#include "processor/handler_support.h"
#include "processor/message_processor.h"

namespace RoriZazurOZ {
namespace {

// The texts stay empty, so the container shows its own.
void showNetworkAlert(const char* onActionMessage) {
    AlertData alert;
    alert.visibilityState = AlertData::ScrimType::NoNetwork;
    alert.showIcon = true;
    alert.iconType = AlertData::AlertIconType::Warn;
    alert.isModal = true;
    alert.onActionMessage = onActionMessage;
    GlobalContext::GetInstance()->m_containerClient->showAlert(alert);
}

}  // namespace

ProcessMessageOutput DovrelBLMessageProcessor::PYX_NETWORK_ERROR(Body /*body*/) {
    showNetworkAlert("PYX_NETWORK_ERROR_RETRY");
    return replies::kSuccess;
}

void DovrelBLMessageProcessor::PYX_NETWORK_ERROR_WithoutCallback(const std::string& /*text*/) {
    showNetworkAlert("");
}

ProcessMessageOutput DovrelBLMessageProcessor::PYX_NETWORK_ERROR_RETRY(Body /*body*/) {
    leaveSessionStep(SessionStep::Retry);
    reloadHtml(false);
    return replies::kSuccess;
}

// Each request asks the container for the credentials, so there are none to refresh.
ProcessMessageOutput DovrelBLMessageProcessor::proxyCredentialsUpdated(Body /*body*/) {
    return replies::kSuccess;
}

}  // namespace RoriZazurOZ
