#pragma once

#include <atomic>
#include <string>

#include "host/journal.h"
#include "host/message.h"
#include "src/applet/host_api.h"

namespace host {

struct EntryPoints {
    decltype(&::initialize) initialize = nullptr;
    decltype(&::processMessage) processMessage = nullptr;
    decltype(&::finalize) finalize = nullptr;
    std::string path = {};    // the file, when loadModule loaded it
    void* library = nullptr;  // the loader's handle of it, until unloadModule
};

// Where the build puts the module: beside the running program.
std::string defaultModulePath();

// Loads the module at `path`. Throws std::runtime_error, saying why, if it cannot.
EntryPoints loadModule(const std::string& path);
// Gives the handle back with `dlclose`, as a host does that turns the module off, once `finalize` has returned and no
// thread of the module runs. The loader keeps the code while another handle holds it, and for good if the module was
// linked to stay. Throws std::runtime_error if the loader refuses; `module` is empty afterwards.
void unloadModule(EntryPoints& module);

// The road from the host's parties into the module. Any thread, several at once.
class ModuleLink {
public:
    // Delivers a message on the calling thread and returns the module's reply. Throws before `connect`.
    std::string send(const std::string& sourceId, const std::string& name, const std::string& body);

    void connect(SendMessageFn processMessage) { m_processMessage = processMessage; }
    void setRecording(bool bOn) { m_bRecording = bOn; }
    // Whether the calling thread is inside a call to the module that came this way: a thread of the host's, then.
    static bool isCallingIn() { return t_callsIn > 0; }
    bool isRecording() const { return m_bRecording; }

    Journal<Message> sent{"message to the module"};

private:
    static inline thread_local int t_callsIn = 0;

    std::atomic<SendMessageFn> m_processMessage = nullptr;
    std::atomic<bool> m_bRecording = true;
};

}  // namespace host
