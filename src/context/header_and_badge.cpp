/*
 * Turns the notification manager's summary of invitations into a header text with a colour and a
 * dock badge. A refresh reads the summary and sends both under the manager's lock; the invitation
 * check sends the header alone, and clearing sends an empty summary without reading anything.
 */
#include "context/header_and_badge.h"

#include "applet/log.h"
#include "clients/container_client.h"
#include "context/global_context.h"
#include "notifications/core/notifications_manager.h"
#include "processor/message_processor.h"

namespace RoriZazurOZ {
namespace {

constexpr int kColourUnviewed = 0;
constexpr int kColourViewed = 1;

void showHeader(const HeaderSummary& summary) {
    // A count of 3 with some unviewed sends 0; a count of 3 with all viewed, or a count of 0,
    // sends 1.
    const bool highlighted = summary.count != 0 && !summary.allViewed;
    DovrelBLMessageProcessor::GetInstance()->headerBarMessage(summary.text,
                                                              highlighted ? kColourUnviewed : kColourViewed);
}

void show(const HeaderSummary& summary) {
    showHeader(summary);
    DockData dock;
    dock.showCount = summary.count != 0;
    dock.count = summary.count;
    GlobalContext::GetInstance()->m_containerClient->updateDock(dock);
}

}  // namespace

void refreshHeaderAndBadge(const HeaderLogTexts& logTexts) {
    NotificationsManager& manager = *GlobalContext::GetInstance()->m_notificationsManager;
    // Held while sending, so that of two refreshes the later count is the one that stays on screen.
    const auto lock = manager.lock();
    const HeaderSummary summary = manager.getStringToDisplayOnHeader();
    if (summary.count != 0) {
        HOME_LOG(Debug, "%s : %s", logTexts.shown, summary.text.c_str());
    } else {
        HOME_LOG(Debug, "%s", logTexts.cleared);
    }
    show(summary);
}

void showHeaderIfInvitationsWait() {
    NotificationsManager& manager = *GlobalContext::GetInstance()->m_notificationsManager;
    // Keeps the summary and its sending together, as in a refresh, so that an older header cannot
    // overtake a newer one.
    const auto lock = manager.lock();
    if (const HeaderSummary summary = manager.getStringToDisplayOnHeader(); summary.count != 0) {
        showHeader(summary);
    }
}

void clearHeaderAndBadge() {
    show({});
}

}  // namespace RoriZazurOZ
