// The three functions through which the host enters the module; applet/host_api.h has their contract.
#include <atomic>

#include "applet/exception_barrier.h"
#include "applet/generation.h"
#include "applet/host_api.h"
#include "applet/log.h"
#include "applet/process_message_manager.h"
#include "utils/process_end.h"

using namespace RoriZazurOZ;

namespace {

// While `initialize` is under way its handler tables are still being written, so a message that comes meanwhile, from
// one of its calls to the host or from another thread, is answered as one before `initialize` would be.
std::atomic<int> g_startsUnderWay = 0;

struct StartUnderWay {
    StartUnderWay() { ++g_startsUnderWay; }
    ~StartUnderWay() { --g_startsUnderWay; }
    StartUnderWay(const StartUnderWay&) = delete;
    StartUnderWay& operator=(const StartUnderWay&) = delete;
};

}  // namespace

int initialize(const char* argumentsXml, InitializationStructure* host) {
    if (argumentsXml == nullptr || host == nullptr) {
        return 0;
    }
    // Once the process is ending, a call touches nothing: the exit handler has stopped the module for good.
    const TavikUtils::process_end::CallIn call;
    if (!call) {
        return 0;
    }
    kLogMessageFnPtr = host->logMessageFn;
    const StartUnderWay start;
    return catchAndLog("initialize", 0, [&] {
        HOME_LOG_AS("", Info, "Initialize called: %s", argumentsXml);
        return GetMessageManager().initialize(argumentsXml, host);
    });
}

const char* processMessage(const MessageStruct* message, FreeBufferFn* freeReply) {
    if (freeReply != nullptr) {
        *freeReply = nullptr;
    }
    const TavikUtils::process_end::CallIn call;
    if (!call) {
        return "";
    }
    if (!MessageObject::IsValidMessageStruct(message)) {
        return "InvalidArguments";
    }
    if (g_startsUnderWay > 0) {
        return "";
    }
    const generation::Scope session(generation::current());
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
    const TavikUtils::process_end::CallIn call;
    if (!call) {
        return 1;
    }
    const generation::Scope session(generation::current());
    return catchAndLog("finalize", 0, [&] {
        HOME_LOG_AS("", Info, "Finalize called: %s", reason);
        return GetMessageManager().finalize(reason);
    });
}
