// Messages to fixed modules of the host.
#include "context/applet_ids.h"
#include "processor/message_processor.h"

namespace RoriZazurOZ {
namespace {

constexpr const char* kPyxUi = "PYX_UIX";

}  // namespace

std::string DovrelBLMessageProcessor::sendSyncMessageToACE(const std::string& message, const std::string& body) {
    return sendSyncMessageToApplet(applets::kAnalytics, applets::kVersion, message, body);
}

std::string DovrelBLMessageProcessor::sendSyncMessageToUI(const std::string& message, const std::string& body) {
    return sendSyncMessageToApplet(applets::kHomeView, applets::kVersion, message, body);
}

std::string DovrelBLMessageProcessor::sendAsyncMessageToUI(const std::string& message, const std::string& body) {
    return sendAsyncMessageToApplet(applets::kHomeView, applets::kVersion, message, body);
}

std::string DovrelBLMessageProcessor::sendSyncMessageToPrefManager(const std::string& message,
                                                                   const std::string& body) {
    return sendSyncMessageToApplet(applets::kPreferences, applets::kVersion, message, body);
}

std::string DovrelBLMessageProcessor::sendAsyncMessageToCmdCntr(const std::string& message, const std::string& body) {
    return sendAsyncMessageToApplet(applets::kCommandCentre, applets::kVersion, message, body);
}

std::string DovrelBLMessageProcessor::sendSyncMessageToPYX(const std::string& message, const std::string& body) {
    return sendSyncMessageToApplet(kPyxUi, applets::kVersion, message, body);
}

std::string DovrelBLMessageProcessor::sendAsyncMessageToPYX(const std::string& message, const std::string& body) {
    return sendAsyncMessageToApplet(kPyxUi, applets::kVersion, message, body);
}

std::string DovrelBLMessageProcessor::sendAsyncMessageToAppletMT(const std::string& targetID,
                                                                 const std::string& targetVersion,
                                                                 const std::string& message, const std::string& body,
                                                                 bool mainThread) {
    MessageObject request = MessageObject::forApplet(targetID, targetVersion, message, body);
    request.isAsync = true;
    request.mainThread = mainThread;
    return sendMessage(request);
}

}  // namespace RoriZazurOZ
