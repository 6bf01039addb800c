#include "host/host.h"

#include <pthread.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <syncstream>
#include <utility>

namespace host {
namespace {

constexpr size_t kInvitationKinds = 7;
// The kind of the notifications that the module shows as its payload says; the engine signals each sub-type.
constexpr const char* kMarkerType = "com.velto.vosk.generic.v1";

std::atomic<Host*> currentHost = nullptr;

std::string argumentsXml(const StartOptions& options) {
    return Element("CommandLineArguments",
                   {Element("appletID", applet::kModule), Element("appletVersion", applet::kVersion),
                    Element("appletInstanceID", applet::kModuleInstance), Element("appletDIR", options.appletFolder),
                    Element("isHighDPI", options.highDpi ? "true" : "false")})
        .toString();
}

auto printerTo(std::ostream& out) {
    return [&out](const auto& entry) { std::osyncstream(out) << entry << '\n'; };
}

}  // namespace

Host::Host() {
    Host* none = nullptr;
    if (!currentHost.compare_exchange_strong(none, this)) {
        throw std::logic_error("a process has one host at a time");
    }
}

Host::~Host() {
    stop();
    currentHost = nullptr;
}

void Host::exportSettings() const {
    for (const char* name : {"HOME_PANEL_WEB_SERVER_URL", "HOME_PANEL_ASSET_SERVER_URL"}) {
        setenv(name, web.url().c_str(), 1);
    }
    for (const char* name : {"HOME_PANEL_PROBE_URL_HTTP", "HOME_PANEL_PROBE_URL_HTTPS"}) {
        setenv(name, web.url(WebService::kProbe).c_str(), 1);
    }
    for (const char* name :
         {"http_proxy", "https_proxy", "all_proxy", "no_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "NO_PROXY"}) {
        unsetenv(name);
    }
}

void Host::serveHttps(const std::string& trustFile) {
    web.serveHttps(trustFile);
    setenv("SSL_CERT_FILE", trustFile.c_str(), 1);
    setenv("HOME_PANEL_ASSET_SERVER_URL", web.secureUrl().c_str(), 1);
}

void Host::start(const EntryPoints& module, const StartOptions& options) {
    link.connect(module.processMessage);
    InitializationStructure callbacks{.sendMessageFn = onMessage, .logMessageFn = onLog};
    if (module.initialize(argumentsXml(options).c_str(), &callbacks) != 1) {
        throw Missing("the module's initialisation");
    }
    m_module = module;
    engine.release();
}

bool Host::stop() {
    const EntryPoints module = std::exchange(m_module, {});
    if (module.finalize == nullptr) {
        return true;
    }
    engine.hold();
    return module.finalize("the host is closing") == 1;
}

void Host::openPanel() {
    const size_t earlier = engine.kindQueries();  // a command line can make the sign-in itself load
    container.signIn();
    view.documentReady();
    waitForLoad(earlier);
}

void Host::loadView() {
    const size_t earlier = engine.kindQueries();
    view.documentReady();
    waitForLoad(earlier);
}

// The invitations are asked for from a thread of the module, so a quiet engine alone proves nothing: the wait is for
// the last of their queries, and then for the module to have filed the answers.
void Host::waitForLoad(size_t earlierKindQueries) {
    engine.waitForKindQueries(earlierKindQueries + kInvitationKinds);
    settle();
}

// A round signals a marker of a kind that the module fetches and then refuses, for a view that it does not know. The
// marker takes the road of every notification: its signal comes after those before it, its request waits in the
// module's queue for the engine behind those before it, and the worker takes its answer after the documents before
// it. Once the worker has refused it, all that reached the engine before its request is filed. Whatever the engine
// did meanwhile may have led the module to ask for more, so a round that saw other traffic is followed by another.
void Host::settle() {
    for (size_t before = SIZE_MAX; before != engine.traffic();) {
        before = engine.traffic();
        const std::string marker = "settle-marker-" + std::to_string(m_nextMarker++) + '.';
        m_markerWatch.expect(marker);
        engine.signalMarker({.id = marker,
                             .type = kMarkerType,
                             .subType = marker,
                             .payload = R"({"timeline": {"viewtype": "none"}})",
                             .timestamp = 1});
        // A session that the module had still to reset or load may have taken the signal, and the next drops it.
        if (!m_markerWatch.waitForFate(marker)) {
            before = SIZE_MAX;  // a load came first: once more, on the session that it began
        }
    }
}

std::string Host::send(const std::string& name, const std::string& body) {
    return link.send(applet::kContainer, name, body);
}

void Host::setHook(const std::string& name, Hook hook) {
    m_hooks.with([&](auto& hooks) { hooks[name] = std::move(hook); });
}

void Host::setReply(const std::string& name, std::string reply) {
    setHook(name, [reply = std::move(reply)](const Message&) { return reply; });
}

void Host::removeHook(const std::string& name) {
    m_hooks.with([&](auto& hooks) { hooks.erase(name); });
}

void Host::clearRecords() {
    messages.clear();
    log.clear();
    link.sent.clear();
    container.jumps.clear();
    view.clearRecords();
    tray.toasts.clear();
    dock.badges.clear();
    analytics.events.clear();
    appsPanel.actions.clear();
    web.requests.clear();
    engine.requests.clear();
}

void Host::traceMessages(std::ostream& out) {
    messages.setListener(printerTo(out));
    link.sent.setListener(printerTo(out));
    web.requests.setListener(printerTo(out));
}

void Host::traceLog(std::ostream& out) {
    log.setListener(printerTo(out));
}

// The journal of all messages comes last, so that whoever has waited on it finds the party's journal up to date.
void Host::record(const Message& message) {
    const std::string& target = message.targetId;
    if (target == applet::kView) {
        view.record(message);
    } else if (target == applet::kContainer) {
        container.record(message);
        dock.record(message);
    } else if (target == applet::kTray) {
        tray.record(message);
    } else if (target == applet::kAnalytics) {
        analytics.record(message);
    } else if (target == applet::kAppsPanel) {
        appsPanel.record(message);
    }
    messages.add(message);
}

std::string Host::answer(const Message& message) {
    const Hook hook = m_hooks.with([&](const auto& hooks) {
        const auto found = hooks.find(message.name);
        return found != hooks.end() ? found->second : m_hookForAll.get();
    });
    if (std::optional<std::string> reply = hook ? hook(message) : std::nullopt) {
        return std::move(*reply);
    }

    const std::string& target = message.targetId;
    if (message.targetType == "Core") {
        return core.answer(message);
    }
    if (target == applet::kCommandCentre) {
        return commandCentre.answer(message);
    }
    if (target == applet::kPreferences) {
        return preferences.answer(message);
    }
    if (target == applet::kLocalisation) {
        return localisation.answer(message);
    }
    if (target == applet::kContainer || target == applet::kContainerUI) {
        return container.answer(message);
    }
    if (target == applet::kEngine) {
        return engine.answer(message);
    }
    return {};
}

// The calling thread only waits meanwhile; the main thread is at work for it.
std::string Host::answerOnTheMainThread(const Message& message) {
    const ModuleLink::AtWork waiting(-1);
    return mainThread.call([&] {
        const ModuleLink::AtWork answering;
        return answer(message);
    });
}

const char* Host::onMessage(const MessageStruct* raw, FreeBufferFn* freeReply) {
    Host* self = currentHost;
    if (self == nullptr) {
        return nullptr;
    }
    const ModuleLink::Callback callback;
    const Message message = Message::from(*raw);
    if (self->link.isRecording()) {
        self->record(message);
    }
    if (const Which ending = self->m_bEndingThreads ? self->m_endThreadInside.get() : Which{};
        ending && ending(message)) {
        pthread_exit(nullptr);
    }
    const Which handed = self->m_bHandingOver ? self->m_handedToMainThread.get() : Which{};
    const std::string reply = handed && !self->mainThread.isCurrent() && handed(message)
                                  ? self->answerOnTheMainThread(message)
                                  : self->answer(message);
    ++self->m_unfreedReplies;
    *freeReply = onFreeReply;
    return strdup(reply.c_str());
}

bool Host::onFreeReply(const void* reply) {
    if (Host* self = currentHost) {
        --self->m_unfreedReplies;
    }
    std::free(const_cast<void*>(reply));
    return true;
}

void Host::onLog(int level, const char* module, const char* component, const char*, const char*, const char* format,
                 ...) {
    Host* self = currentHost;
    if (self == nullptr) {
        return;
    }
    const ModuleLink::Callback callback;
    const bool bRecording = self->link.isRecording();
    const LogHook hook = self->m_bLogHooked ? self->m_logHook.get() : LogHook{};
    if (!bRecording && !self->m_markerWatch.isWatching() && !hook) {
        return;
    }
    char* text = nullptr;
    va_list arguments;
    va_start(arguments, format);
    const int length = vasprintf(&text, format, arguments);
    va_end(arguments);
    if (length >= 0) {
        const std::unique_ptr<char, decltype(&std::free)> owner(text, std::free);
        LogLine line{level, module, component, text, std::this_thread::get_id()};
        self->m_markerWatch.see(line);
        if (bRecording) {
            self->log.add(line);
        }
        if (hook) {
            hook(line);
        }
    }
}

}  // namespace host
