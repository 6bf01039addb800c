// A libFuzzer target that drives the module through its three exports.
//
// Each input is read as a session of moves: any registered message with a made-up body, a page of notifications as
// the engine would deliver it (its kinds taken from the vocabulary, its payload made up), an engine signal, and clicks
// on the notifications that earlier pages made. The host here answers every request at once from a small table, and
// nothing leaves the machine: every address and proxy points at a loopback port that refuses connections.
//
// `initialize` runs once, before the first input, and `finalize` at exit. A notification document that the worker is to
// take carries a marker at its end, and the input waits for the marker, so that documents never pile up. With
// PANEL_FUZZ_TRACE set in the environment, the module's log goes to the standard error, each line after the time of
// the monotonic clock.
#include <arpa/inet.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "applet/host_api.h"
#include "applet/process_message_manager.h"
#include "host/message.h"
#include "host/module.h"
#include "host/scratch_home.h"
#include "host/services.h"
#include "notifications/core/vocabulary.h"

namespace {

using namespace RoriZazurOZ;

// Turns fuzz input into a run of messages to the module and plays the host that the module talks
// back to. `LLVMFuzzerInitialize` brings up one module for the life of the process, and
// `LLVMFuzzerTestOneInput` then reads move after move from its bytes, builds a body and sends it.
// The callbacks write what they learn into one locked record: request contexts, which later moves
// quote back, and the marker that shows the worker has caught up. The session outlives an input,
// so flags carried between inputs decide when it is signed in again and whether pages are still
// queued.
constexpr size_t kLongestText = 4096;
constexpr int kIds = 12;  // notifications are named "n0" to "n11", so that lists stay small
// The limit for one wait on the marker; running into it costs the input two seconds and stops
// further queued pages until the next sign-in.
constexpr auto kWorkerPatience = std::chrono::seconds(2);

constexpr const char* kTypes[] = {
    types::kPortfolio,
    types::kFolder,
    types::kEnterpriseFolder,
    types::kLibrary,
    types::kEnterpriseLibrary,
    types::kApps,
    types::kFiles,
    types::kFonts,
    types::kAddOns,
    types::kGeneric,
};
constexpr const char* kSubTypes[] = {
    subtypes::kProjectAppreciated,
    subtypes::kProjectComment,
    subtypes::kProjectCollectionAdd,
    subtypes::kWipComment,
    subtypes::kCollectionFollower,
    subtypes::kUserFollower,
    subtypes::kSocialFriendJoin,
    subtypes::kFeedbackCircleInvite,
    subtypes::kCoOwnProjectInvite,
    subtypes::kCoOwnCollectionInvite,
    subtypes::kSharingInvite,
    subtypes::kAcceptSelf,
    subtypes::kAcceptOther,
    subtypes::kUpdateRole,
    subtypes::kAssetComment,
    subtypes::kAppInstalled,
    subtypes::kAppUpdated,
    subtypes::kTrialStarted,
    subtypes::kUpdateAvailable,
    subtypes::kNewAppAvailable,
    subtypes::kFontSync,
    subtypes::kAddOnStatus,
};
constexpr const char* kStates[] = {states::kNew, states::kInProgress, states::kComplete, states::kExpired};
constexpr const char* kQueuedChannels[] = {channels::kTimelineData, channels::kUpdatesData};
constexpr const char* kPageChannels[] = {channels::kLoadTimeline, channels::kLoadHistory,
                                         channels::kLoadUpdatesRequests};
constexpr const char* kSignalChannels[] = {channels::kTimelineSignal, channels::kUpdatesSignal};
constexpr const char* kClicks[] = {
    "timelineViewAction",       "updateRequestViewAction",       "HandleAcceptRejectViaHttp",
    "timelineViewOSTrayAction", "updateRequestViewOSTrayAction", "ChangeNotificationState",
    "ErrorAcceptReject"};

// Messages after which the session may be down; the next input starts with a fresh one, which takes half a second.
constexpr const char* kSessionEnders[] = {"SignedOut",
                                          "SigningOut",
                                          "ShuttingDown",
                                          "OnUIQuit",
                                          "SignInComplete",
                                          "PYX_NETWORK_ERROR_RETRY",
                                          "OnRenderProcessTerminated"};

// `ConsumeEnum` draws from zero to `kMaxValue`, so a new move goes before it and the alias must
// then name the last one.
enum class Move { AnyMessage, QueuedPage, FetchedPage, Signal, Click, kMaxValue = Click };

// What the host has seen of the module: the contexts of its engine requests, and the marker that the worker reached.
struct Seen {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> requestContexts;  // guarded by mutex
    std::string awaitedMarker;                 // guarded by mutex
    bool bMarkerReached = false;               // guarded by mutex
};

Seen& seen() {
    static Seen instance;
    return instance;
}

host::Localisation& localisation() {
    static host::Localisation instance;
    return instance;
}

host::Preferences& preferences() {
    static host::Preferences instance;
    return instance;
}

// Filled once by `LLVMFuzzerInitialize`; the choice of a name subtracts one from its size, so it
// must not be empty.
std::vector<std::string>& messageNames() {
    static std::vector<std::string> names;
    return names;
}

// Works character by character, so the ampersands of its own output aren't escaped again. Quotes
// stay as they are, which is enough for element text but not for arbitrary text in an attribute.
std::string escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    }
    return out;
}

std::string element(const std::string& name, const std::string& text) {
    return '<' + name + '>' + escaped(text) + "</" + name + '>';
}

// Returns the text between the first opening and the next closing mark, or nothing if either is
// absent. In "[ab]" with "[" and "]", `begin` is 0 and `end` is 3, so two characters from position
// 1 are returned.
std::string between(const std::string& text, const std::string& open, const std::string& close) {
    const size_t begin = text.find(open);
    const size_t end = begin == std::string::npos ? begin : text.find(close, begin + open.size());
    return end == std::string::npos ? "" : text.substr(begin + open.size(), end - begin - open.size());
}

std::string answer(const host::Message& message) {
    if (message.targetId == "LocManager_CoreExt") {
        return localisation().answer(message);
    }
    if (message.targetId == "OvraPrefs_CoreExt") {
        return preferences().answer(message);
    }
    if (message.name == "GetUserProfileXml") {
        return "<profileData><UserID>fuzz-user</UserID><AccessToken>fuzz-token</AccessToken></profileData>";
    }
    if (message.name == "GetProxyCredentials") {
        return "<proxy-preferences/>";
    }
    if (message.name == "GetApplicationVersion") {
        return "<application><version>1.0.0</version></application>";
    }
    if (message.name == "OpenKyrJumpURL") {
        return "0";
    }
    if (message.name == "vosk.notifications") {
        if (std::string context = between(message.body, "<request-context>", "</request-context>"); !context.empty()) {
            const std::scoped_lock lock(seen().mutex);
            // The first 64 contexts are kept and later ones dropped, which bounds the record over
            // a long run.
            if (seen().requestContexts.size() < 64) {
                seen().requestContexts.push_back(std::move(context));
            }
        }
        return "";
    }
    return "true";
}

bool freeReply(const void* reply) {
    std::free(const_cast<void*>(reply));
    return true;
}

const char* onMessage(const MessageStruct* message, FreeBufferFn* free) {
    *free = freeReply;
    // The answer is a temporary string, so the module gets a copy on the heap, along with the
    // function that frees it.
    return strdup(answer(host::Message::from(*message)).c_str());
}

[[gnu::format(printf, 6, 7)]] void onLog(int /*level*/, const char* /*module*/, const char* /*component*/,
                                         const char* /*context1*/, const char* /*context2*/, const char* format, ...) {
    // Longer lines are cut to 1,023 characters, so the marker has to appear before that to be
    // noticed.
    char line[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    static const bool bTrace = std::getenv("PANEL_FUZZ_TRACE") != nullptr;
    if (bTrace) {
        std::fprintf(stderr, "%.3f %s\n",
                     std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(), line);
    }
    const std::scoped_lock lock(seen().mutex);
    // An empty marker would be found in every line, so it has to be ruled out first.
    if (!seen().awaitedMarker.empty() && std::strstr(line, seen().awaitedMarker.c_str()) != nullptr) {
        seen().bMarkerReached = true;
        seen().changed.notify_all();
    }
}

host::ModuleLink& link() {
    static host::ModuleLink instance;
    return instance;
}

std::string send(const std::string& name, const std::string& body) {
    return link().send(host::applet::kView, name, body);
}

// A port on which nothing listens: it is bound and never opened, so a connection is refused at once.
int closedLoopbackPort() {
    // Stays open until the process ends: closing it would give the port back, and another program
    // could start to listen there.
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
    socklen_t length = sizeof address;
    if (socket < 0 || ::bind(socket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        std::perror("panel-fuzz: no loopback port");
        std::exit(1);
    }
    return ntohs(address.sin_port);
}

void pointEverythingAt(const std::string& deadEnd) {
    for (const char* name :
         {"HOME_PANEL_WEB_SERVER_URL", "HOME_PANEL_ASSET_SERVER_URL", "HOME_PANEL_PROBE_URL_HTTP",
          "HOME_PANEL_PROBE_URL_HTTPS", "http_proxy", "https_proxy", "all_proxy", "HTTPS_PROXY", "ALL_PROXY"}) {
        setenv(name, deadEnd.c_str(), 1);
    }
    // An inherited exemption list could send requests past the proxy.
    unsetenv("no_proxy");
    unsetenv("NO_PROXY");
}

void signInAndLoad() {
    send("SignInComplete", "<noxml/>");
    send("onDocumentReady", "<noxml/>");
}

// The range includes both ends, hence the minus one. Once the input is used up the provider
// returns the lowest value, so this gives the first entry.
const char* pick(FuzzedDataProvider& in, const auto& table) {
    return table[in.ConsumeIntegralInRange<size_t>(0, std::size(table) - 1)];
}

std::string someId(FuzzedDataProvider& in) {
    return "n" + std::to_string(in.ConsumeIntegralInRange(0, kIds - 1));
}

// Builds one notification whose tags stay balanced whatever the bytes are, since made-up text is
// escaped. For the type, sub-type and state a coin toss decides between a value from the
// vocabulary and free text.
std::string notification(FuzzedDataProvider& in, const std::string& id) {
    const std::string type = in.ConsumeBool() ? pick(in, kTypes) : in.ConsumeRandomLengthString(32);
    const std::string subType = in.ConsumeBool() ? pick(in, kSubTypes) : in.ConsumeRandomLengthString(32);
    const std::string state = in.ConsumeBool() ? pick(in, kStates) : in.ConsumeRandomLengthString(16);
    const std::string timestamp = std::to_string(in.ConsumeIntegral<int64_t>());
    std::string text = "<notification>" + element("notification-id", id) + element("type", type) +
                       element("sub-type", subType) + element("state", state) + "<source-context/>" +
                       element("timestamp", timestamp);
    if (in.ConsumeBool()) {
        text += element("cloud-id", in.ConsumeRandomLengthString(16));
    }
    return text + element("payload", in.ConsumeRandomLengthString(kLongestText)) + "</notification>";
}

// Holds up to four notifications, whose ids may repeat within the page or match earlier pages. The
// tail comes after them, which is where the marker has to be.
std::string page(FuzzedDataProvider& in, const std::string& tail = "") {
    std::string document = "<notifications>";
    for (int count = in.ConsumeIntegralInRange(0, 4); count > 0; --count) {
        document += notification(in, someId(in));
    }
    return document + tail + "</notifications>";
}

// An empty answer, which the engine gives as an error document for a request that the module made.
std::string emptyAnswer(FuzzedDataProvider& in) {
    std::string context;
    {
        // The lock covers both the test and the choice, since a callback may add contexts
        // meanwhile. Without a request so far, the context stays empty and the document is sent
        // all the same.
        const std::scoped_lock lock(seen().mutex);
        if (!seen().requestContexts.empty()) {
            context = seen().requestContexts[in.ConsumeIntegralInRange<size_t>(0, seen().requestContexts.size() - 1)];
        }
    }
    return "<notification-error>" + element("request-context", context) + "<error code=\"" +
           std::to_string(in.ConsumeIntegralInRange(0, 3)) + "\"/></notification-error>";
}

// False when the worker did not reach the marker, as when no session is loaded.
bool deliverToWorker(FuzzedDataProvider& in, int serial) {
    // The closing full stop keeps one marker from being the start of another: "fuzz-marker-1."
    // doesn't occur in "fuzz-marker-12.".
    const std::string marker = "fuzz-marker-" + std::to_string(serial) + '.';
    {
        // Set before the page is sent, because the worker may log the marker before `send`
        // returns.
        const std::scoped_lock lock(seen().mutex);
        seen().awaitedMarker = marker;
        seen().bMarkerReached = false;
    }
    const std::string tail = "<notification>" + element("notification-id", marker) + element("type", marker) +
                             element("sub-type", marker) + "<state>NEW</state><source-context/>" +
                             "<timestamp>9223372036854775807</timestamp><payload/></notification>";
    send(pick(in, kQueuedChannels), page(in, tail));
    std::unique_lock lock(seen().mutex);
    // The condition is tested before waiting, so a marker that was reached during `send` isn't
    // missed.
    const bool reached = seen().changed.wait_for(lock, kWorkerPatience, [] { return seen().bMarkerReached; });
    seen().awaitedMarker.clear();
    return reached;
}

std::string click(FuzzedDataProvider& in, const std::string& name) {
    const std::string id = element("id", someId(in));
    // The numbers run from -1 to 11, so they include a negative index and ones that can lie
    // outside a short list; otherwise the index is text that need not be a number.
    const std::string index = in.ConsumeBool() ? element("itemIndex", std::to_string(in.ConsumeIntegralInRange(-1, 11)))
                                               : element("itemIndex", in.ConsumeRandomLengthString(8));
    if (name == "ChangeNotificationState" || name == "ErrorAcceptReject") {
        return "<data>" + id + element("state", pick(in, kStates)) +
               element("updateOnServer", in.ConsumeBool() ? "true" : "false") +
               element("showOSTray", in.ConsumeBool() ? "true" : "false") + "</data>";
    }
    return "<actionMessage>" + id + index + element("xmlbody", in.ConsumeRandomLengthString(64)) + "</actionMessage>";
}

}  // namespace

// The order matters: the home folder and the environment must be in place before `initialize`
// runs, and the link must be connected before the first `send`.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    static const host::ScratchHome home;
    pointEverythingAt("http://127.0.0.1:" + std::to_string(closedLoopbackPort()));

    // Static like `home`, so the address given to the module stays valid after this function
    // returns.
    static InitializationStructure callbacks{.sendMessageFn = onMessage, .logMessageFn = onLog};
    const std::string arguments =
        "<CommandLineArguments><appletID>VeziVavov_BL</appletID><appletVersion>1.0</appletVersion>"
        "<appletInstanceID>home-1</appletInstanceID><appletDIR>/opt/zephyra/home/Applet</appletDIR>"
        "<isHighDPI>false</isHighDPI></CommandLineArguments>";
    if (initialize(arguments.c_str(), &callbacks) != 1) {
        std::fputs("panel-fuzz: the module did not initialise\n", stderr);
        std::exit(1);
    }
    std::atexit([] { finalize("the fuzzer is done"); });
    link().setRecording(false);
    link().connect(processMessage);
    messageNames() = ProcessMessageManager::registeredMessageNames();

    send("ProcessCommandLine", "<CommandLineArguments/>");
    send("Init", "<data><reloadData>false</reloadData></data>");
    send("UserContextData", "<noxml/>");
    signInAndLoad();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // These outlast the call, so what an input does can depend on those before it; replaying one
    // alone may take another path.
    static bool bSessionMayBeDown = false;
    static bool bWorkerRuns = true;
    static int serial = 0;
    // Reads the flag and clears it in one step. The new session waits for the next input, so moves
    // that follow a session ender in the same input may meet a module whose session is down.
    if (std::exchange(bSessionMayBeDown, false)) {
        signInAndLoad();
        bWorkerRuns = true;
    }
    FuzzedDataProvider in(data, size);
    // Ends because choosing a move takes at least one byte. A move whose bytes run out is still
    // completed, with empty strings and lowest values.
    while (in.remaining_bytes() > 0) {
        switch (in.ConsumeEnum<Move>()) {
            case Move::AnyMessage: {
                const std::string& name =
                    messageNames()[in.ConsumeIntegralInRange<size_t>(0, messageNames().size() - 1)];
                send(name, in.ConsumeRandomLengthString(kLongestText));
                // The flag stays set once raised; a later ordinary message in the same input must
                // not clear it.
                bSessionMayBeDown =
                    bSessionMayBeDown || std::ranges::find(kSessionEnders, name) != std::end(kSessionEnders);
                break;
            }
            case Move::QueuedPage:
                // After one missed marker these moves are skipped, since each would otherwise wait
                // out the full two seconds.
                if (bWorkerRuns) {
                    bWorkerRuns = deliverToWorker(in, ++serial);
                }
                break;
            case Move::FetchedPage:
                send(pick(in, kPageChannels), in.ConsumeBool() ? page(in) : emptyAnswer(in));
                break;
            case Move::Signal: {
                // Only table values go into the attributes, as a quote in free text would end them
                // early.
                std::string signal = "<notifications-signal><notification-signal type=\"" + escaped(pick(in, kTypes)) +
                                     "\" sub-type=\"" + escaped(pick(in, kSubTypes)) + "\">" +
                                     element("notification-id", someId(in)) +
                                     "</notification-signal></notifications-signal>";
                send(pick(in, kSignalChannels), signal);
                break;
            }
            case Move::Click: {
                const std::string name = pick(in, kClicks);
                send(name, click(in, name));
                break;
            }
        }
    }
    return 0;
}
