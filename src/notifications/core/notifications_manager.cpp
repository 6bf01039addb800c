#include "notifications/core/notifications_manager.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <memory>
#include <system_error>
#include <utility>

#include "applet/exception_barrier.h"
#include "applet/generation.h"
#include "applet/log.h"
#include "context/global_context.h"
#include "notifications/core/engine_protocol.h"
#include "notifications/core/kinds.h"
#include "notifications/core/notifications_util.h"
#include "utils/held_locks.h"
#include "utils/lasting.h"
#include "utils/process_end.h"
#include "utils/thread_stop.h"

namespace RoriZazurOZ {
namespace {

constexpr long long kPollingIntervalMs = 15000;
constexpr std::chrono::milliseconds kPollingClosingPause{500};

constexpr const char* kActionIdQuery = "//actionMessage/id";

// The steps that actions on this thread have left for after the lock.
// The calling thread's, for the exit handler too (utils/lasting.h).
std::vector<std::function<bool()>>& stepsOutsideLock() {
    return TavikUtils::threadLasting<std::vector<std::function<bool()>>>();
}

std::optional<std::string> findIn(const std::string& xml, const std::string& query) {
    TavikUtils::XMLParser parser;
    return parser.initWithXMLString(xml) ? parser.find(query) : std::nullopt;
}

void requestSignalledData(NotificationsManager& manager, const std::string& signal, NotificationView list,
                          const char* channel, const char* listName) {
    const std::vector<std::string> ids = engine::signalledIds(signal, list);
    if (!ids.empty()) {
        HOME_LOG(Debug, "Sending request for %s notifications to NE", listName);
        manager.askEngine(channel, engine::dataByIdRequest(ids, channel));
    }
}

}  // namespace

NotificationsManager::NotificationsManager() = default;

// The processor's last stop has handed the polling thread over by now.
NotificationsManager::~NotificationsManager() = default;

bool NotificationsManager::enterNativeCriticalSection() {
    m_lock.enter();
    return true;
}

bool NotificationsManager::exitNativeCriticalSection() {
    m_lock.leave();
    return true;
}

// --- Filing and look-up.

NotificationList& NotificationsManager::listOf(NotificationView view) {
    if (view == NotificationView::Timeline) {
        return m_timeline;
    }
    return m_updatesAndRequests;
}

std::optional<NotificationsManager::Place> NotificationsManager::locate(const std::optional<std::string>& id,
                                                                        Spelling likely) const {
    if (!id) {
        return std::nullopt;
    }
    const std::string unescaped = NotificationsUtil::decoded(*id);
    const bool fromMarkup = likely == Spelling::Markup;
    auto found = m_views.find(fromMarkup ? unescaped : *id);
    if (found == m_views.end()) {
        found = m_views.find(fromMarkup ? *id : unescaped);
    }
    return found == m_views.end() ? std::nullopt : std::optional(Place{found->first, found->second});
}

bool NotificationsManager::parseNotification(NotificationDocument& document) {
    if (!document.id || !document.type || !document.subType) {
        HOME_LOG(Error, "Failed to parse Notification : %s", document.text.c_str());
        return false;
    }
    const std::string id = *document.id;
    const char* type = document.type->c_str();
    const char* subType = document.subType->c_str();
    HOME_LOG(Info,
             "NotificationsManager::parseNotification : parsing notification : type: %s, subtype : %s, "
             "NotificationID : %s",
             type, subType, id.c_str());

    const TavikUtils::Hold guard(m_lock);
    const NotificationKind* kind = findKind(type, subType);
    if (kind == nullptr || !listOf(kind->list).parseNotification(document, *kind)) {
        HOME_LOG(Trace,
                 "NotificationsManager:: Notification ignored. This may be due to some error or unsupported "
                 "parameters. Detailed reason logged earlier. : type: %s, subtype : %s, NotificationID : %s",
                 type, subType, id.c_str());
        return false;
    }
    m_views.try_emplace(document.id.value_or(id), kind->list);
    return true;
}

bool NotificationsManager::holds(const std::string& engineId) {
    const TavikUtils::Hold guard(m_lock);
    return m_views.contains(engineId) && getNotificationObject(engineId) != nullptr;
}

NotificationBase* NotificationsManager::getNotificationObject(const std::string& id) {
    const std::optional<Place> place = locate(id, Spelling::Engine);
    return place ? listOf(place->view).getNotificationObject(place->id) : nullptr;
}

bool NotificationsManager::getNotificationXML(const std::string& id, std::string& markup, NotificationView& view) {
    const TavikUtils::Hold guard(m_lock);
    const std::optional<Place> place = locate(id, Spelling::Engine);
    if (!place) {
        return false;
    }
    view = place->view;
    NotificationBase* item = listOf(view).getNotificationObject(place->id);
    return item != nullptr && item->getNotificationXML(markup);
}

bool NotificationsManager::getIfNotificationToBeShownOnUI(const std::string& id) {
    const TavikUtils::Hold guard(m_lock);
    const NotificationBase* item = getNotificationObject(id);
    return item == nullptr || item->getIfNotificationToBeShownOnUI();
}

bool NotificationsManager::getIfNotificationToBeShownOnOSTray(const std::string& id) {
    const TavikUtils::Hold guard(m_lock);
    const NotificationBase* item = getNotificationObject(id);
    return item == nullptr || item->getIfNotificationToBeShownOnOSTray();
}

std::size_t NotificationsManager::getNotificationsCount() {
    const TavikUtils::Hold guard(m_lock);
    return m_timeline.getNotificationsCount() + m_updatesAndRequests.getNotificationsCount();
}

HeaderSummary NotificationsManager::getStringToDisplayOnHeader() {
    const TavikUtils::Hold guard(m_lock);
    return m_updatesAndRequests.getStringToDisplayOnHeader();
}

// --- What the user does.

void NotificationsManager::runOutsideLock(std::function<bool()> step) {
    stepsOutsideLock().push_back(std::move(step));
}

NotificationBase* NotificationsManager::getNotificationToChange(const std::string& id) {
    const std::optional<Place> place = locate(id, Spelling::Markup);
    return place ? listOf(place->view).getNotificationToChange(place->id) : nullptr;
}

// A step may start actions of its own, so the list is taken whole before any runs. No lock is held when an action
// begins, so none is held while its steps run.
template <typename Act>
bool NotificationsManager::actOutsideTheNetwork(Act act) {
    bool result = false;
    {
        const TavikUtils::Hold guard(m_lock);
        result = act();
    }
    for (const std::function<bool()>& step : std::exchange(stepsOutsideLock(), {})) {
        result = step() && result;
    }
    return result;
}

bool NotificationsManager::takeActionOnItem(const std::string& actionXml) {
    return actOutsideTheNetwork([&] {
        const std::optional<Place> place = locate(findIn(actionXml, kActionIdQuery), Spelling::Markup);
        return place && listOf(place->view).takeActionOnItem(place->id, actionXml);
    });
}

bool NotificationsManager::takeActionOnOSTrayItem(const std::string& actionXml,
                                                  const std::function<void()>& thenUnderLock) {
    // The click may show the timeline, if the item's switch lets it, and the switch cannot be asked under the lock.
    std::string type;
    {
        const TavikUtils::Hold guard(m_lock);
        if (const std::optional<Place> place = locate(findIn(actionXml, kActionIdQuery), Spelling::Engine)) {
            if (const NotificationBase* item = listOf(place->view).getNotificationObject(place->id)) {
                type = item->getType();
            }
        }
    }
    NotificationsUtil::refreshSwitchesOf(type);
    return actOutsideTheNetwork([&] {
        const std::optional<Place> place = locate(findIn(actionXml, kActionIdQuery), Spelling::Engine);
        if (!place || !listOf(place->view).takeActionOnOSTrayItem(place->id, actionXml)) {
            return false;
        }
        if (thenUnderLock) {
            thenUnderLock();
        }
        return true;
    });
}

bool NotificationsManager::takeActionOnHandleAcceptRejectViaHttp(const std::string& requestXml) {
    return actOutsideTheNetwork([&] {
        const std::optional<Place> place = locate(findIn(requestXml, "//id"), Spelling::Markup);
        return place && place->view == NotificationView::UpdatesAndRequests &&
               m_updatesAndRequests.takeActionOnHandleAcceptRejectViaHttp(place->id, requestXml);
    });
}

bool NotificationsManager::changeNotificationState(const std::string& xml) {
    TavikUtils::XMLParser parser;
    const std::optional<std::string> id = parser.initWithXMLString(xml) ? parser.find("//id") : std::nullopt;
    if (!id) {
        return false;
    }
    const TavikUtils::Hold guard(m_lock);
    const std::optional<Place> place = locate(id, Spelling::Markup);
    if (!place || place->view == NotificationView::Timeline) {
        return true;  // the view has no say in these states, which is not its fault
    }
    return m_updatesAndRequests.changeNotificationState(place->id, parser.find("//state").value_or(states::kNew));
}

bool NotificationsManager::handleProgressMessage(const std::string& progressXml) {
    const std::optional<std::string> context = findIn(progressXml, "//objects/object[1]/context");
    const TavikUtils::Hold guard(m_lock);
    return context && m_updatesAndRequests.handleUpdateProgressMessage(*context, progressXml);
}

bool NotificationsManager::updateAllActionForAppUpdates() {
    const TavikUtils::Hold guard(m_lock);
    m_updatesAndRequests.updateAllActionForTypeSubtype(types::kApps, subtypes::kUpdateAvailable);
    return true;
}

bool NotificationsManager::updateAllActionForNewAppUpdates() {
    const TavikUtils::Hold guard(m_lock);
    m_updatesAndRequests.updateAllActionForTypeSubtype(types::kApps, subtypes::kNewAppAvailable);
    return true;
}

void NotificationsManager::MarkAllRequestsAsViewed() {
    const TavikUtils::Hold guard(m_lock);
    m_updatesAndRequests.MarkAllRequestsAsViewed();
}

// --- To the view.

bool NotificationsManager::sendCachedNotificationsToUI() {
    NotificationsUtil::refreshTimelineSwitches();
    const TavikUtils::Hold guard(m_lock);
    // An unfinished scroll may never be answered, and would block every later one. What it has filed goes out below.
    m_historyFetcher.resetHistoricalNotifications();
    m_timeline.sendCachedNotificationsToUI();
    m_updatesAndRequests.sendCachedNotificationsToUI();
    return true;
}

bool NotificationsManager::updateTimeStringOfAllNotifications(ViewMessage& message) {
    const TavikUtils::Hold guard(m_lock);
    return m_timeline.updateTimeStringOfAllTimelineNotifications(message);
}

bool NotificationsManager::getAllLoadTimeNotifications(std::string& markup) {
    NotificationsUtil::refreshTimelineSwitches();
    markup.clear();
    const TavikUtils::Hold guard(m_lock);
    const std::vector<std::string> ids = m_onLoadFetcher.getVectorOfNotificationIds();
    if (ids.empty()) {
        return false;
    }
    TavikUtils::XMLBuilder list("Notifications");
    for (const std::string& id : ids) {
        NotificationBase* item = m_timeline.getNotificationObject(id);
        std::string itemMarkup;
        if (item == nullptr || !item->getNotificationXML(itemMarkup)) {
            continue;
        }
        if (NotificationsUtil::getIfNotificationToBeShownOnUI(*item)) {
            list.root().appendDocument(itemMarkup);
        } else {
            HOME_LOG(Debug, "NotificationsManager::getAllLoadTimeNotifications : Notification filtered : %s",
                     itemMarkup.c_str());
        }
    }
    markup = list.str();
    return true;
}

// Updates and requests have no start-up set: they reach the view as the polling thread finds them.
bool NotificationsManager::getAllLoadTimeUpdates(std::string& /*markup*/) {
    return false;
}

// --- From and to the engine.

void NotificationsManager::parseTimelineNotificationForSendingRequestForData(const std::string& signal) {
    requestSignalledData(*this, signal, NotificationView::Timeline, channels::kTimelineData, "timeline");
}

void NotificationsManager::parseURNotificationForSendingRequestForData(const std::string& signal) {
    requestSignalledData(*this, signal, NotificationView::UpdatesAndRequests, channels::kUpdatesData, "updates");
}

// A module thread that was asked to end, such as the polling thread of a session that has been reset, asks nothing
// more: its answer would be counted for the next session.
void NotificationsManager::askEngine(const char* channel, const std::string& request) {
    if (!TavikUtils::threadStopRequested() && m_replies.expect(channel)) {
        GlobalContext::GetInstance()->sendAsyncMessageToNE(request);
    } else {
        HOME_LOG(Debug, "NotificationsManager::askEngine : No session. Not sending : %s", request.c_str());
    }
}

bool NotificationsManager::takeReply(const char* channel, const std::function<void()>& take) {
    if (m_replies.accept(channel, take)) {
        return true;
    }
    HOME_LOG(Debug, "NotificationsManager::takeReply : Dropping an answer to an earlier session on %s", channel);
    return false;
}

bool NotificationsManager::LoadNotificationsOnLoad() {
    const TavikUtils::Hold guard(m_lock);
    m_onLoadFetcher.beginTimelineNotificationsFetching();
    return true;
}

bool NotificationsManager::startFetchingHistoricalNotifications() {
    const TavikUtils::Hold guard(m_lock);
    return m_historyFetcher.beginHistoricalTimelineNotificationsFetching();
}

// Each answer is taken under the lock, so that the request that it may lead to is counted before a reset can end the
// session.
bool NotificationsManager::processIncomingTimelineNotificationsDataOnLoad(const std::string& reply) {
    NotificationsUtil::refreshTimelineSwitches();
    const TavikUtils::Hold guard(m_lock);
    return !takeReply(channels::kLoadTimeline) || m_onLoadFetcher.processIncomingTimelineNotificationsDataOnLoad(reply);
}

bool NotificationsManager::processIncomingHistoricalTimelineNotificationsDataOnLoad(const std::string& reply) {
    NotificationsUtil::refreshTimelineSwitches();
    const TavikUtils::Hold guard(m_lock);
    if (takeReply(channels::kLoadHistory)) {
        m_historyFetcher.processIncomingHistoricalTimelineNotificationsDataOnLoad(reply);
    }
    return true;
}

bool NotificationsManager::processIncomingHistoricalUpdateNotification(const std::string& reply) {
    NotificationsUtil::refreshTimelineSwitches();
    const TavikUtils::Hold guard(m_lock);
    return !takeReply(channels::kLoadUpdatesRequests) ||
           m_invitationsFetcher.processIncomingHistoricalUpdateNotification(reply);
}

void NotificationsManager::setTimelineCursor(std::uint64_t timestamp) {
    const TavikUtils::Hold guard(m_lock);
    m_onLoadFetcher.setLastTimeStamp(timestamp);
}

// --- Life-cycle.

bool NotificationsManager::startFetchingUpdatesAndRequestsNotifications() {
    const generation::Generation session = generation::current();
    const GlobalContext& context = *GlobalContext::GetInstance();
    if (m_pollingThread.joinable() || !context.isSessionRunning()) {
        return true;
    }
    m_pollingEvent.ResetEvntIntl();
    try {
        m_pollingThread = TavikUtils::process_end::spawn([this, stop = context.currentSessionToken(), session] {
            const generation::Scope sessionScope(session);
            URRequestsThreadProc(stop);
        });
    } catch (const std::system_error&) {
        HOME_LOG(Error, "Failed to start the URRequests Thread");
        return false;
    }
    return true;
}

void NotificationsManager::URRequestsThreadProc(std::stop_token stop) {
    const TavikUtils::ThreadStopScope ownStop(stop);
    const GlobalContext& context = *GlobalContext::GetInstance();
    while (context.CanContinueThread()) {
        catchAndLog("NotificationsManager::URRequestsThreadProc",
                    [this] { m_invitationsFetcher.FetchUpdatesAndRequests(); });
        m_pollingEvent.WaitforEvntIntl(kPollingIntervalMs, stop);
    }
    TavikUtils::process_end::pause(kPollingClosingPause);
}

void NotificationsManager::requestPollingStop() {
    m_pollingEvent.SetEvntIntl();
}

void NotificationsManager::endSession() {
    requestPollingStop();
    m_replies.endSession();
}

bool NotificationsManager::resetNotifications(bool clearViews) {
    RetiredThreads& retired = GlobalContext::GetInstance()->retiredThreads();
    requestPollingStop();
    retired.add(std::move(m_pollingThread));

    // A thread that the reset has not joined, this one included, may be using a notification further up its stack.
    auto gone = std::make_shared<std::vector<std::unique_ptr<NotificationBase>>>();
    const TavikUtils::Hold guard(m_lock);
    if (clearViews) {
        m_views.clear();
    }
    m_historyFetcher.resetHistoricalNotifications();
    m_invitationsFetcher.resetHistoricalURNotifications();
    m_onLoadFetcher.resetOnLoadTimelineNotifications();
    *gone = m_timeline.resetNotificationsTimeline();
    std::ranges::move(m_updatesAndRequests.resetURNotifications(), std::back_inserter(*gone));
    retired.addAfterJoins([this, gone] {
        const TavikUtils::Hold later(m_lock);
        gone->clear();
    });
    m_replies.beginSession();
    return true;
}

}  // namespace RoriZazurOZ
