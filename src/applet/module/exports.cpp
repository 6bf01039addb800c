// The three functions through which the host enters the module; applet/host_api.h has their contract.
#include "applet/exception_barrier.h"
#include "applet/host_api.h"
#include "applet/log.h"
#include "applet/process_message_manager.h"

using namespace RoriZazurOZ;

int initialize(const char* argumentsXml, InitializationStructure* host) {
    if (argumentsXml == nullptr || host == nullptr) {
        return 0;
    }
    kLogMessageFnPtr = host->logMessageFn;
    return catchAndLog("initialize", 0, [&] {
        HOME_LOG_AS("", Info, "Initialize called: %s", argumentsXml);
        return GetMessageManager().initialize(argumentsXml, host);
    });
}

const char* processMessage(const MessageStruct* message, FreeBufferFn* freeReply) {
    if (freeReply != nullptr) {
        *freeReply = nullptr;
    }
    if (!MessageObject::IsValidMessageStruct(message)) {
        return "InvalidArguments";
    }
    return catchAndLog("processMessage", "", [&] {
        const MessageObject incoming(*message);
        ProcessMessageManager* const instance =
            ProcessMessageManager::getInstance(incoming.targetInstanceID, /*create=*/false);
        ProcessMessageManager& manager = instance != nullptr ? *instance : GetMessageManager();

        ProcessMessageOutput output;
        manager.processMessage(incoming.message, incoming.xmlData, output, incoming);
        return output.GetOutput(freeReply);
    });
}

int finalize(const char* reason) {
    if (reason == nullptr) {
        return 0;
    }
    return catchAndLog("finalize", 0, [&] {
        HOME_LOG_AS("", Info, "Finalize called: %s", reason);
        return GetMessageManager().finalize(reason);
    });
}
