#include "bench/panel_measurements.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

#include "host/host.h"
#include "host/samples.h"
#include "host/scratch_home.h"

namespace bench {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Enough for the worker to show a toast and go back to sleep.
constexpr auto kIdleTime = 2ms;
constexpr const char* kEndMarker = "end-of-the-work";

double msBetween(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration<double, std::milli>(end - start).count();
}

long entriesIn(const char* folder) {
    return std::distance(std::filesystem::directory_iterator(folder), {});
}

// The heap in use says more than the resident size, which keeps what a large document once needed.
Resources resourcesInUse() {
    constexpr double kKiB = 1024;
    const struct mallinfo2 heap = mallinfo2();
    return {entriesIn("/proc/self/task"), entriesIn("/proc/self/fd"),
            static_cast<double>(heap.uordblks + heap.hblkhd) / kKiB};
}

size_t occurrences(std::string_view text, std::string_view part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

// A count of events that can be waited for.
class Signal {
public:
    void raise() {
        const std::scoped_lock lock(m_mutex);
        ++m_count;
        m_raised.notify_one();
    }
    void wait(const char* what) {
        std::unique_lock lock(m_mutex);
        if (!m_raised.wait_for(lock, host::kWaitLimit, [this] { return m_count > 0; })) {
            throw host::Missing(what);
        }
        --m_count;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_raised;
    int m_count = 0;  // guarded by m_mutex
};

// The host, and hooks that note when the module's messages arrive.
class Rig {
public:
    Rig() {
        host.setRecording(false);
        host.exportSettings();
        // The thumbnail look-up carries the token, which the module sends only to an https asset server.
        host.serveHttps(m_home.path() / "web-service-root.pem");
        m_mix = samples.live;
        std::erase_if(m_mix, [&](const host::Notification& sample) { return samples.silentIds.contains(sample.id); });

        for (const char* name : {"FreshTimelineNotification", "UpdateNotification"}) {
            onMessage(name, [this](const host::Message& message) {
                lastMessage = lastViewMessage = Clock::now();
                m_shown += occurrences(message.body, "<Notification>");
                viewMessages.raise();
            });
        }
        onMessage("UpdateAssetThumbnail", [this](const host::Message&) { thumbnails.raise(); });
        onMessage("UpdateDock", [this](const host::Message&) { lastMessage = Clock::now(); });
        onMessage("ShowTrayNotification", [this](const host::Message& message) {
            if (message.body.find(kEndMarker) != std::string::npos) {
                m_endMarkers.raise();
            } else {
                lastMessage = Clock::now();
            }
        });
    }

    ~Rig() { host.stop(); }  // while all that the hooks use is still there

    void start(const std::string& module) { host.start(host::loadModule(module)); }

    // Also waits for the worker, which may have had a wake-up of its own.
    void openPanel() {
        host.openPanel();
        finishWork(0);
    }

    // A document of the next `count` samples, each with a new id and a stamp of its own.
    std::string nextDocument(size_t count) {
        std::vector<host::Notification> notifications;
        for (size_t end = m_serial + count; m_serial < end; ++m_serial) {
            host::Notification& next = notifications.emplace_back(m_mix[m_serial % m_mix.size()]);
            next.id = "notification-" + std::to_string(m_serial);
            next.timestamp -= static_cast<int64_t>(m_serial);
        }
        return host::dataDocument(notifications);
    }
    size_t mixSize() const { return m_mix.size(); }

    // Waits until the worker is through with all documents, which must have brought `count` notifications to the view.
    void finishWork(size_t count) {
        host.engine.deliver({{.id = kEndMarker + std::to_string(m_markers++),
                              .type = "com.velto.vosk.generic.v1",
                              .subType = "marker",
                              .payload = std::string(R"({"ostray": {"message": ")") + kEndMarker + "\"}}"}});
        m_endMarkers.wait("the end of the worker's queue");
        if (const size_t shown = m_shown.exchange(0); shown != count) {
            throw host::Missing(std::to_string(count) + " notifications in the view; there are " +
                                std::to_string(shown));
        }
    }

    host::Host host;
    const host::Samples samples = host::Samples::load(host::Samples::defaultFolder(), host.web.url());
    std::atomic<Clock::time_point> lastMessage;
    std::atomic<Clock::time_point> lastViewMessage;
    Signal viewMessages;
    Signal thumbnails;

private:
    template <typename Note>
    void onMessage(const char* name, Note note) {
        host.setHook(name, [note](const host::Message& message) {
            note(message);
            return std::nullopt;
        });
    }

    Signal m_endMarkers;
    std::atomic<size_t> m_shown = 0;
    std::vector<host::Notification> m_mix;
    size_t m_serial = 0;
    size_t m_markers = 0;
    host::ScratchHome m_home;
};

}  // namespace

double initializeMs(const std::string& module) {
    Rig rig;
    const host::EntryPoints entries = host::loadModule(module);
    const Clock::time_point start = Clock::now();
    rig.host.start(entries);
    return msBetween(start, Clock::now());
}

double medianLatencyMs(const std::string& module, int count) {
    Rig rig;
    rig.start(module);
    rig.openPanel();
    std::vector<double> times;
    while (std::ssize(times) < count) {
        const std::string document = rig.nextDocument(1);
        std::this_thread::sleep_for(kIdleTime);
        const Clock::time_point start = Clock::now();
        rig.host.engine.deliverRaw(document);
        rig.viewMessages.wait("a message to the view");
        times.push_back(msBetween(start, rig.lastViewMessage));
    }
    rig.finishWork(times.size());
    return median(times);
}

DocumentCost costOfDocument(const std::string& module, int notifications) {
    Rig rig;
    rig.start(module);
    rig.openPanel();
    const std::string document = rig.nextDocument(notifications);
    std::this_thread::sleep_for(kIdleTime);

    const double heapBefore = resourcesInUse().heapKiB;
    const Clock::time_point start = Clock::now();
    rig.host.engine.deliverRaw(document);
    rig.finishWork(notifications);
    return {msBetween(start, rig.lastMessage), resourcesInUse().heapKiB - heapBefore};
}

Resources growthOverRounds(const std::string& module, int rounds) {
    Rig rig;
    rig.start(module);
    // A sign-out returns before the module has joined the threads that it retires and freed what they used.
    const long hostThreads = resourcesInUse().threads;
    const auto retiredThreadsEnd = [&] {
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
        while (resourcesInUse().threads > hostThreads && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    rig.host.engine.store(rig.samples.stored);
    const auto playRound = [&] {
        rig.openPanel();
        rig.host.engine.deliverRaw(rig.nextDocument(rig.mixSize()));
        rig.host.engine.deliver(rig.samples.comments);
        rig.thumbnails.wait("the download of a thumbnail");
        rig.finishWork(rig.mixSize() + rig.samples.comments.size());
        rig.host.container.signOut();
        rig.host.web.requests.clear();
    };

    // The stand-in web service's connection threads each set up their TLS state the first time they serve, which
    // these rounds leave behind them.
    for (int round = 0; round < 10; ++round) {
        playRound();
    }
    retiredThreadsEnd();
    const Resources before = resourcesInUse();
    for (int round = 0; round < rounds; ++round) {
        playRound();
    }
    retiredThreadsEnd();
    const Resources after = resourcesInUse();
    return {after.threads - before.threads, after.descriptors - before.descriptors, after.heapKiB - before.heapKiB};
}

double median(std::vector<double> values) {
    const auto middle = values.begin() + std::ssize(values) / 2;
    std::ranges::nth_element(values, middle);
    return *middle;
}

}  // namespace bench
