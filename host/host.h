#pragma once

#include <atomic>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "host/analytics.h"
#include "host/apps_panel.h"
#include "host/container.h"
#include "host/desktop.h"
#include "host/engine.h"
#include "host/guarded.h"
#include "host/journal.h"
#include "host/main_thread.h"
#include "host/marker_watch.h"
#include "host/message.h"
#include "host/module.h"
#include "host/services.h"
#include "host/view.h"
#include "host/web_service.h"

namespace host {

struct StartOptions {
    std::string appletFolder = "/opt/zephyra/home/Applet";
    bool highDpi = false;
};

// A stand-in for the container application and all else around the module. It routes each message of the module to
// the party that plays its target; the parties make the moves and keep journals of what they have seen:
//
//     host.start(loadModule(path));
//     host.openPanel();
//     host.engine.publish({.id = "n1", .type = type, .subType = subType, .payload = payload});
//     ViewItem item = host.view.timeline.waitFor("n1");
//     host.tray.click(host.tray.toasts.waitFor());
//
// The module's callbacks carry no context, so a process has one Host at a time. `start` and `stop` belong to the
// owner's thread; all else is thread-safe.
class Host {
public:
    Host();
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Points the module's settings at the web service, through this process's environment. Call it before `start`.
    void exportSettings() const;
    // Has the web service listen for https too, and makes the module trust it alone, through the certificate that it
    // writes to `trustFile`. The asset server's address becomes the https one. Call it before `start`.
    void serveHttps(const std::string& trustFile);

    // Calls `initialize`. Throws Missing if the module refuses. After `stop` it starts a later life, as a host does
    // that turns the module off and on, and the engine, which `stop` silenced, speaks again.
    void start(const EntryPoints& module, const StartOptions& options = {});
    // Silences the engine and calls `finalize`. False if that fails; does nothing unless the module is running.
    bool stop();
    // Silences the engine and forgets the module without `finalize`, as a host that exits without it does: the end of
    // the process stops it.
    void leaveRunning() {
        engine.hold();
        m_module = {};
        m_bLeftRunning = true;
    }
    bool isLeftRunning() const { return m_bLeftRunning; }

    // Signs in, then `loadView`.
    void openPanel();
    // Reports the view's document ready where that starts a fresh load (after a sign-in or a network retry), and waits
    // until the module has asked for the first timeline and the stored invitations and has filed them, as `settle`
    // does. What it sends the view of them may still be on its way.
    void loadView();
    // Waits until the module has filed all that the engine has told it, and has asked the engine for nothing since, so
    // that the engine's journal also shows what did not happen. What the filing sends to other receivers goes out in
    // order but may still be on its way: wait for such a message itself, and take the absence of one as shown only
    // once a later message of its receiver has come. Thumbnails are not waited for. Needs a signed-in module; works
    // whether or not recording is on.
    void settle();

    // Sends any message in the container's name and returns the module's reply.
    std::string send(const std::string& name, const std::string& body = "<noxml/>");

    // A hook sees each message of one name, on the thread that sends it, after it was recorded and before it is
    // answered. If it returns a text, that is the reply. It may block, and must own whatever it captures.
    using Hook = std::function<std::optional<std::string>(const Message&)>;
    void setHook(const std::string& name, Hook hook);
    void setReply(const std::string& name, std::string reply);
    void removeHook(const std::string& name);
    // A hook for every message that has none of its own; an empty one removes it.
    void setHookForAll(Hook hook) { m_hookForAll.set(std::move(hook)); }
    // A log hook sees each log line, on the thread that logs it, after it was recorded. It may call in, block or end
    // the thread or the process, and must own whatever it captures. An empty one removes it.
    using LogHook = std::function<void(const LogLine&)>;
    void setLogHook(LogHook hook) {
        m_bLogHooked = static_cast<bool>(hook);
        m_logHook.set(std::move(hook));
    }
    // From now on, a call of the module that `which` accepts (asked on the calling thread) is answered on `mainThread`
    // instead, and the calling thread waits for that, as with a host that runs its view on its main thread. Hooks
    // then run there too. An empty one ends this.
    using Which = std::function<bool(const Message&)>;
    void handToMainThread(Which which) {
        m_bHandingOver = static_cast<bool>(which);
        m_handedToMainThread.set(std::move(which));
    }

    // From now on, a call of the module that `which` accepts (asked on the calling thread, once the call is recorded)
    // ends the calling thread there with pthread_exit, as an interpreter that is exiting does to each of its threads
    // that calls into it, or as a host that cancels a thread. An empty one ends this.
    void endThreadInside(Which which) {
        m_bEndingThreads = static_cast<bool>(which);
        m_endThreadInside.set(std::move(which));
    }

    // While recording is off, no message or log line is kept or taken apart, but for those that `settle` awaits;
    // hooks, answers and `settle` work as before.
    void setRecording(bool bOn) { link.setRecording(bOn); }
    void clearRecords();
    // From now on, print each message and web request, or each log line, as it is recorded. Secrets are withheld.
    void traceMessages(std::ostream& out);
    void traceLog(std::ostream& out);
    // The number of replies that the module has been handed and has not freed.
    int unfreedReplies() const { return m_unfreedReplies; }
    // The number of the module's calls, messages and log lines, that are inside this host and at work there, not
    // waiting for the main thread: a host that ends the process waits for them before it takes down what they use, such
    // as the XML library.
    static int callsAtWork() { return ModuleLink::callsAtWork(); }
    // Those of them that are on the calling thread.
    static int callsAtWorkOnThisThread() { return ModuleLink::callsAtWorkOnThisThread(); }

    // A message enters before it is answered, so its effect on a service may be still to come.
    Journal<Message> messages{"message from the module"};
    Journal<LogLine> log{"log line"};

    ModuleLink link;
    Localisation localisation;
    Preferences preferences;
    Core core{link};
    CommandCentre commandCentre;
    Container container{link};
    View view{link};
    Tray tray{link};
    Dock dock;
    Analytics analytics;
    AppsPanel appsPanel{core};
    WebService web;
    Engine engine{link};
    MainThread mainThread;

private:
    static const char* onMessage(const MessageStruct* raw, FreeBufferFn* freeReply);
    static bool onFreeReply(const void* reply);
    [[gnu::format(printf, 6, 7)]] static void onLog(int level, const char* module, const char* component, const char*,
                                                    const char*, const char* format, ...);

    void record(const Message& message);
    std::string answer(const Message& message);
    std::string answerOnTheMainThread(const Message& message);

    void waitForLoad(size_t earlierKindQueries);

    EntryPoints m_module;  // set while the module runs
    bool m_bLeftRunning = false;
    Guarded<std::map<std::string, Hook>> m_hooks;
    Guarded<Hook> m_hookForAll;
    Guarded<Which> m_handedToMainThread;
    std::atomic<bool> m_bHandingOver = false;  // spares the other calls the lock of m_handedToMainThread
    Guarded<LogHook> m_logHook;
    std::atomic<bool> m_bLogHooked = false;  // spares the other lines the lock of m_logHook
    Guarded<Which> m_endThreadInside;
    std::atomic<bool> m_bEndingThreads = false;  // likewise for m_endThreadInside
    std::atomic<int> m_unfreedReplies = 0;
    std::atomic<int> m_nextMarker = 0;
    MarkerWatch m_markerWatch;
};

}  // namespace host
