#pragma once

#include <atomic>
#include <string>
#include <utility>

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
    // The calling thread's own flag, which other threads may read for as long as it lives: whether its innermost call
    // is one into the module, rather than a callback of the module's inside that, so that it may be at work there.
    static const std::atomic<bool>& isInsideFlag() { return t_bInside; }

    // The number of the module's calls that are inside the host and at work there: its callbacks but for those from
    // inside which the thread has called into the module again, and for those that only wait for the main thread. A
    // host that ends the process waits for them before it takes down what they use, such as the XML library.
    static int callsAtWork() { return s_callsAtWork; }
    // Those of them that are on the calling thread.
    static int callsAtWorkOnThisThread() { return t_callsAtWork; }

    // Counts a call at work for as long as it lives, also while pthread_exit unwinds its thread; or, with -1, one that
    // only waits.
    class AtWork {
    public:
        explicit AtWork(int change = 1) : m_change(change) {
            s_callsAtWork += m_change;
            t_callsAtWork += m_change;
        }
        ~AtWork() {
            s_callsAtWork -= m_change;
            t_callsAtWork -= m_change;
        }
        AtWork(const AtWork&) = delete;
        AtWork& operator=(const AtWork&) = delete;

    private:
        const int m_change;
    };

    // Marks a callback of the module's, at work, for as long as it lives.
    class Callback {
    public:
        Callback() : m_bWasInside(t_bInside.exchange(false)) {}
        ~Callback() { t_bInside = m_bWasInside; }
        Callback(const Callback&) = delete;
        Callback& operator=(const Callback&) = delete;

    private:
        const bool m_bWasInside;
        const AtWork m_atWork;
    };

    Journal<Message> sent{"message to the module"};

private:
    // A call into the module, for as long as it lives: the thread's callbacks further out wait for it meanwhile.
    class CallingIn {
    public:
        CallingIn() : m_bWasInside(t_bInside.exchange(true)), m_outerAtWork(std::exchange(t_callsAtWork, 0)) {
            s_callsAtWork -= m_outerAtWork;
            ++t_callsIn;
        }
        ~CallingIn() {
            --t_callsIn;
            s_callsAtWork += m_outerAtWork;
            t_callsAtWork = m_outerAtWork;
            t_bInside = m_bWasInside;
        }
        CallingIn(const CallingIn&) = delete;
        CallingIn& operator=(const CallingIn&) = delete;

    private:
        const bool m_bWasInside;
        const int m_outerAtWork;
    };

    static inline thread_local int t_callsIn = 0;
    static inline thread_local std::atomic<bool> t_bInside = false;
    static inline thread_local int t_callsAtWork = 0;
    // Not a member: the module's threads touch it on their way out of a callback, after anything that a test waits
    // for, so it must outlive the link.
    static inline std::atomic<int> s_callsAtWork = 0;

    std::atomic<SendMessageFn> m_processMessage = nullptr;
    std::atomic<bool> m_bRecording = true;
};

}  // namespace host
