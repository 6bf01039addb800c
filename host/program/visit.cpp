#include "host/program/visit.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/program/screen.h"

namespace host {
namespace {

constexpr const char* kUpdateOffer = "UPDATES_AVAILABLE_NOTIFICATIONS";
constexpr const char* kStepNotDone = "0";
constexpr int kHttpOk = 200;
constexpr const char* kPage = "HistoricalTimelineNotification";

void expect(bool bHappened, const std::string& otherwise) {
    if (!bHappened) {
        throw std::runtime_error(otherwise);
    }
}

// Whether a wait of the host's journals saw what it waits for, so that the step can say in its own words what did not
// happen.
template <typename Wait>
bool happens(Wait wait) {
    try {
        wait();
        return true;
    } catch (const Missing&) {
        return false;
    }
}

std::string contentOf(const std::filesystem::path& file) {
    std::ostringstream content;
    content << std::ifstream(file, std::ios::binary).rdbuf();
    return content.str();
}

class Visit {
public:
    Visit(Host& host, const EntryPoints& module, const Samples& samples, std::ostream& out)
        : m_host(host), m_module(module), m_samples(samples), m_screen(host, out) {}

    void play();

private:
    void startUp();
    void signIn();
    void followGuide();
    void readStoredTimeline();
    void scroll();
    void receiveLive();
    void receiveGroup();
    void receiveComment();
    void acceptThroughView();
    void acceptDirectly();
    void updateApps();
    void signOut();
    void shutDown();

    // Returns the toasts that they caused, once the screen shows all that came of them: each notification (unless
    // they are `offers`, which have no line in the panel), the header and badge that count the open invitations, and at
    // least `toasts` toasts.
    std::vector<Toast> publish(const std::vector<Notification>& notifications, size_t toasts = 0, bool offers = false);
    // Once the timeline has reached its end: each that is not silent is shown, as a later message of the view proves.
    void expectShown(const std::vector<Notification>& notifications);
    // Whether the badge, and the header while there are any, come to count `open` invitations.
    bool counted(int open) const;
    // Clicks "Accept" on the first invitation whose markup names that road, and returns its id.
    std::string acceptFirst(bool bDirect);
    void expectAccepted(const std::string& sender, int openBefore);

    Host& m_host;
    const EntryPoints& m_module;
    const Samples& m_samples;
    Screen m_screen;
    std::filesystem::path m_thumbnail;
};

void Visit::play() {
    static constexpr struct {
        const char* title;
        void (Visit::*play)();
    } kSteps[] = {
        {"Start-up", &Visit::startUp},
        {"Sign-in", &Visit::signIn},
        {"The guide", &Visit::followGuide},
        {"The stored timeline", &Visit::readStoredTimeline},
        {"A scroll", &Visit::scroll},
        {"Live notifications", &Visit::receiveLive},
        {"A grouped toast", &Visit::receiveGroup},
        {"A comment with a thumbnail", &Visit::receiveComment},
        {"An invitation accepted through the view", &Visit::acceptThroughView},
        {"An invitation accepted directly", &Visit::acceptDirectly},
        {"An app update", &Visit::updateApps},
        {"Sign-out", &Visit::signOut},
        {"Shut-down", &Visit::shutDown},
    };
    for (const auto& step : kSteps) {
        m_screen.heading(step.title);
        try {
            (this->*step.play)();
        } catch (const std::exception& error) {
            throw std::runtime_error("the step \"" + std::string(step.title) + "\" failed: " + error.what());
        }
    }
}

// --- The steps.

void Visit::startUp() {
    m_host.start(m_module);
    m_host.view.init();
    const std::string tab = m_host.messages.waitFor("INIT").text("tabDisplayName");
    expect(!tab.empty(), "the panel's tab has no name");
    m_screen.line("tab", tab);
}

void Visit::signIn() {
    m_screen.line("you", "sign in as " + m_samples.userId);
    m_host.engine.store(m_samples.stored);
    m_host.container.setUser(m_samples.userId, kAccessToken);
    m_host.container.sendUserContext(
        {.allowList = m_samples.allowList, .designLibrary = true, .filesPanel = true, .privateCloud = true});
    m_host.container.sendClouds(m_samples.clouds);
    m_host.container.signIn();
    expect(happens([&] { m_host.engine.requests.waitFor("RegisterObservers"); }),
           "the module did not register for notifications");
    m_host.loadView();
}

void Visit::followGuide() {
    const Xml guide = m_host.view.messages.waitFor("InitData").xml();
    const auto showStep = [&](const Xml& step) {
        const std::string text = guide.text("//content[id='" + step.text("id") + "']/guideString");
        m_screen.line("guide", (step.text("status") == kStepNotDone ? "[ ] " : "[x] ") + plainText(text));
    };
    std::ranges::for_each(guide.all("//content"), showStep);

    m_screen.line("you", "visit the Fonts panel");
    const size_t earlier = m_host.view.messages.count("UpdateQuickGuideStatus");
    m_host.view.visitPanel("FontsPanel_BL");
    const std::vector<Xml> done = m_host.view.messages.waitForCount(earlier + 1, "UpdateQuickGuideStatus")
                                      .back()
                                      .xml()
                                      .all("//content[status=1]");
    expect(!done.empty(), "no step was ticked off");
    std::ranges::for_each(done, showStep);
}

// The first page, and each page that a scroll brings, comes in one message, also when it is empty.
void Visit::readStoredTimeline() {
    m_host.view.messages.waitFor(kPage);
    m_screen.refresh();
    expect(m_host.view.timeline.has(), "the timeline is empty");
}

void Visit::scroll() {
    m_screen.line("you", "scroll to the end");
    const size_t firstPage = m_host.view.timeline.count();
    size_t entries = 0;
    do {
        entries = m_host.view.timeline.count();
        const size_t pages = m_host.view.messages.count(kPage);
        m_host.view.scroll();
        m_host.view.messages.waitForCount(pages + 1, kPage);
    } while (m_host.view.timeline.count() > entries);
    m_screen.refresh();
    expect(entries > firstPage, "no older entry came");
    expectShown(m_samples.stored);
}

void Visit::receiveLive() {
    for (const Notification& notification : m_samples.live) {
        publish({notification});
    }
}

void Visit::receiveGroup() {
    const size_t toasts = publish(m_samples.group, 1).size();
    expect(toasts == 1 && m_samples.group.size() > 1,
           std::to_string(m_samples.group.size()) + " notification(s) gave " + std::to_string(toasts) + " toast(s)");
}

void Visit::receiveComment() {
    publish(m_samples.comments);
    m_thumbnail = m_host.view.messages.waitFor("UpdateAssetThumbnail").text("//assetPath");
    const std::string image = contentOf(m_thumbnail);
    expect(image == WebService::thumbnail(), m_thumbnail.string() + " is not the image that was served");
    m_screen.line("timeline", "shows the file's thumbnail (" + std::to_string(image.size()) + " bytes downloaded)");
}

void Visit::acceptThroughView() {
    const int open = m_host.dock.badge().count;
    acceptFirst(false);
    const int status = m_host.view.runHttpUrl(m_host.view.messages.waitFor("runHttpUrl"));
    expect(status == kHttpOk, "the view's request got the status " + std::to_string(status));
    expectAccepted("the view", open);
}

void Visit::acceptDirectly() {
    const int open = m_host.dock.badge().count;
    const std::string id = acceptFirst(true);
    const std::string outcome = m_host.view.messages.waitFor("processSuccessFailureResponseViaHttp").text("*[last()]");
    expect(outcome == "0", "the module's request ended with the code " + outcome);
    m_host.view.reportState(id, "COMPLETE");
    expectAccepted("the module", open);
}

void Visit::updateApps() {
    const auto offers = static_cast<int>(m_samples.appOffers.size());
    const auto updates =
        static_cast<int>(std::ranges::count(m_samples.appOffers, kUpdateOffer, &Notification::subType));
    m_host.appsPanel.announceUpdates(updates);
    m_host.appsPanel.announceNewApps(offers - updates);
    expect(!publish(m_samples.appOffers, 1, /*offers=*/true).empty(), "no toast told of the offers");

    m_screen.line("you", "click \"Update All\"");
    m_host.view.send("UpdateAllClicked");
    expect(happens([&] { m_host.appsPanel.actions.waitFor(); }), "the Apps panel was asked for nothing");
    for (const UserAction& action : m_host.appsPanel.actions.waitForCount(static_cast<size_t>(updates))) {
        m_screen.line("apps", "the Apps panel is asked to " + action.mode + ' ' + action.context);
    }
}

void Visit::signOut() {
    m_screen.line("you", "sign out");
    m_host.container.signOut();
    expect(happens([&] {
               m_host.view.headers.waitForLast([](const Header& header) { return header.text.empty(); });
               m_host.dock.badges.waitForLast([](const Badge& badge) { return !badge.shown; });
           }),
           "the header or the badge is still shown");
    m_screen.refresh();
    expect(!std::filesystem::exists(m_thumbnail), "the thumbnail is still on the disk");
}

void Visit::shutDown() {
    expect(m_host.stop(), "finalize reported a failure");
    expect(happens([&] { m_host.messages.waitFor("UnloadApplet"); }), "the view was not unloaded");
    m_screen.line("tab", "closed");
}

// --- What the steps share.

// What the filing sends the view, the tray and the dock may still be on its way once the module has filed them.
std::vector<Toast> Visit::publish(const std::vector<Notification>& notifications, size_t toasts, bool offers) {
    const size_t earlier = m_host.tray.toasts.count();
    const size_t earlierRequests = m_host.view.requests.count();
    m_host.engine.publish(notifications);
    m_host.settle();
    if (!offers) {
        expectShown(notifications);
    }
    if (m_host.view.requests.count() > earlierRequests) {
        std::set<std::string> open;
        std::ranges::copy(m_host.view.requests.each(&ViewItem::id), std::inserter(open, open.end()));
        expect(counted(static_cast<int>(open.size())),
               "the header and the badge do not count the " + std::to_string(open.size()) + " open invitation(s)");
    }
    const std::vector<Toast> all = m_host.tray.toasts.waitForCount(earlier + toasts);
    m_screen.refresh();
    return {all.begin() + static_cast<ptrdiff_t>(earlier), all.end()};
}

// A scroll past the end brings an empty page, which reaches the view after all that the module had sent it before.
void Visit::expectShown(const std::vector<Notification>& notifications) {
    const auto shown = [&](const Notification& notification) {
        const std::string& id = notification.id;
        return m_samples.silentIds.contains(id) || m_host.view.timeline.has(id) || m_host.view.requests.has(id);
    };
    if (!std::ranges::all_of(notifications, shown)) {
        const size_t pages = m_host.view.messages.count(kPage);
        m_host.view.scroll();
        m_host.view.messages.waitForCount(pages + 1, kPage);
    }
    for (const Notification& notification : notifications) {
        expect(shown(notification), "the notification at " + notification.id + " was not shown; --log may tell why");
    }
}

bool Visit::counted(int open) const {
    const std::string count = std::to_string(open) + ' ';
    return happens([&] {
        if (open > 0) {
            m_host.view.headers.waitForLast([&](const Header& header) { return header.text.starts_with(count); });
        }
        m_host.dock.badges.waitForLast([open](const Badge& badge) { return badge.count == open; });
    });
}

std::string Visit::acceptFirst(bool bDirect) {
    const std::vector<ViewItem> invitations = m_host.view.requests.all(
        [&](const ViewItem& item) { return (item.xml.text("handleViaAJAX") == "false") == bDirect; });
    expect(!invitations.empty(), "the samples hold no invitation that is answered this way");

    const ViewItem& invitation = invitations.front();
    m_screen.line("you", "accept: " + plainText(invitation.html));
    m_host.web.requests.clear();
    m_host.view.accept(invitation.id);
    return invitation.id;
}

void Visit::expectAccepted(const std::string& sender, int openBefore) {
    const WebRequest request = m_host.web.requests.waitFor(WebService::kAccept);
    m_screen.line("web", request.method + ' ' + request.target + " arrives from " + sender);
    expect(counted(openBefore - 1), "the invitation is still counted as open");
    m_screen.refresh();
}

}  // namespace

void playVisit(Host& host, const EntryPoints& module, const Samples& samples, std::ostream& out) {
    Visit(host, module, samples, out).play();
}

}  // namespace host
