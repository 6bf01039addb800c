// The base of the message processor: the applet's identity, dispatch by message name, and the ways to send.
//
// The identity and the handler tables are written during `initialize` and only read afterwards, so dispatch and sends
// take no lock. A handler runs on the thread that delivered its message. A send blocks until the host returns and
// yields the host's reply, or the empty text when there is none.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "applet/class_function_mapper.h"
#include "applet/external_gateway.h"
#include "applet/host_api.h"
#include "applet/message_object.h"
#include "applet/process_message_output.h"
#include "utils/held_locks.h"
#include "utils/lasting.h"

namespace RoriZazurOZ {

class ProcessMessageManager {
public:
    virtual ~ProcessMessageManager() = default;

    // Registers the host and reads the identity; arguments that cannot be read leave it empty. Always 1.
    virtual int initialize(const char* argumentsXml, InitializationStructure* host);
    // Deletes the managers made by getInstance. Always 0.
    virtual int finalize(const char* reason);

    // Runs the handler of `name`. False, with `output` untouched, when there is none.
    virtual bool processMessage(const std::string& name, const std::string& body, ProcessMessageOutput& output,
                                const MessageObject& message);
    // Every name that has a handler, once and in byte order, for tools that drive the module with all it knows.
    static std::vector<std::string> registeredMessageNames();

    // --- Sending

    // Never null.
    virtual ExternalGatewayBase* getExternalGateway();
    // Fills the sender ids that `message` leaves empty with the applet's own. Every send below ends here.
    virtual std::string sendMessage(MessageObject& message);

    virtual std::string sendSyncMessageToCore(const std::string& name, const std::string& body);
    virtual std::string sendAsyncMessageToCore(const std::string& name, const std::string& body);
    virtual std::string sendSyncMessageToContainer(const std::string& name, const std::string& body);
    virtual std::string sendAsyncMessageToContainer(const std::string& name, const std::string& body);
    virtual std::string sendSyncMessageToApplet(const std::string& targetID, const std::string& targetVersion,
                                                const std::string& name, const std::string& body);
    virtual std::string sendAsyncMessageToApplet(const std::string& targetID, const std::string& targetVersion,
                                                 const std::string& name, const std::string& body);
    // The core is asked who the parent is before each send, until it names one.
    // A synchronous message whose reply the sender does not need: it may be sent with a lock held, and goes out in
    // order once the lock is released (ExternalGatewayBase::post).
    void postSyncMessageToApplet(const std::string& targetID, const std::string& targetVersion, const std::string& name,
                                 const std::string& body);
    virtual std::string sendMessageToParent(const MessageObject& message);
    virtual std::string sendMessageToParent(const std::string& name, const std::string& body, bool isAsync);

    // --- Identity

    const std::string& appletID() const { return m_appletID; }
    const std::string& appletVersion() const { return m_appletVersion; }
    const std::string& appletInstanceID() const { return m_appletInstanceID; }
    const std::string& appletDIR() const { return m_appletDIR; }
    bool isHighDPI() const { return m_isHighDPI; }
    // The folder of the view's resources: inside the applet's UI bundle if there is one, else "resource".
    std::string getResourceDir() const;

    // --- Further instances, each receiving the messages addressed to its instance id. They are owned here, and none
    // may be made or removed while messages are being delivered.

    // Null unless a derived class supports instances.
    virtual std::unique_ptr<ProcessMessageManager> createNewInstance();
    // The manager of `id`, or null. With `create`, a missing one is made; an empty id then gets a generated one.
    static ProcessMessageManager* getInstance(const std::string& id, bool create);
    // False when there is no such instance.
    static bool removeInstance(const std::string& id);
    static bool removeInstance(ProcessMessageManager* manager);

protected:
    // Drops all later messages and log lines, for when the host's callbacks can no longer be trusted.
    void disconnectHost();

    using BodyMapper = TavikUtils::ClassFunctionMapper<ProcessMessageOutput, const std::string&, ProcessMessageManager>;
    using MessageMapper =
        TavikUtils::ClassFunctionMapper<ProcessMessageOutput, const MessageObject&, ProcessMessageManager>;

    // Makes `handler` the handler of `name`, in place of any earlier one of its kind. The tables are process-wide, so
    // every manager that dispatches `name` must be a `Derived`.
    template <typename Derived>
    static void registerHandler(const std::string& name, ProcessMessageOutput (Derived::*handler)(const std::string&)) {
        (*mFunctionMapper)[name] = {static_cast<BodyMapper::Function>(handler)};
    }
    template <typename Derived>
    static void registerHandler(const std::string& name,
                                ProcessMessageOutput (Derived::*handler)(const MessageObject&)) {
        (*mFunctionMessageObjectMapper)[name] = {static_cast<MessageMapper::Function>(handler)};
    }

    // A name in both tables is served by the first. The second serves only entries that name no object. Never
    // destroyed, since threads of the host may still deliver messages while the process ends.
    static TavikUtils::Lasting<std::map<std::string, BodyMapper::ClassData>> mFunctionMapper;
    static TavikUtils::Lasting<std::map<std::string, MessageMapper::ClassData>> mFunctionMessageObjectMapper;

private:
    struct AppletAddress {
        std::string id;
        std::string version;
    };

    std::string sendTo(AppletAddress target, MessageObject message);
    AppletAddress parent();

    static TavikUtils::Lasting<std::map<std::string, std::unique_ptr<ProcessMessageManager>>> mInstances;

    bool m_isHighDPI = false;
    std::string m_appletID;
    std::string m_appletVersion;
    std::string m_appletInstanceID;
    std::string m_appletDIR;
    ExternalGatewayBase m_gateway;

    TavikUtils::Mutex m_parentMutex;
    AppletAddress m_parent;  // guarded by m_parentMutex
};

// The manager behind the exported functions, made on first use. The layer above this one defines it.
ProcessMessageManager& GetMessageManager();

}  // namespace RoriZazurOZ
