#include "notifications/apps/font_sync.h"

#include "applet/log.h"
#include "notifications/core/actions.h"
#include "processor/message_processor.h"
#include "strings/display_data.h"

namespace RoriZazurOZ {
namespace {

using enum DisplayText;
using Fonts = std::span<const FontsNotificationData>;

// What happened to some fonts. A single font is named, and several are counted.
struct Clause {
    DisplayText oneInView;
    DisplayText oneInTray;
    DisplayText several;
    const char* linkId;
};

constexpr Clause kAdded{FontsAdded, TrayFontsAdded, MultipleFontsAdded, "0"};
constexpr Clause kRemoved{FontsRemoved, TrayFontsRemoved, MultipleFontsRemoved, "0"};
constexpr Clause kAlsoRemoved{FontsRemovedSmall, TrayFontsRemovedSmall, MultipleFontsRemoved, "1"};

struct Wording {
    std::string html;
    std::string plain;
};

Wording word(const Clause& clause, Fonts fonts) {
    if (fonts.size() == 1) {
        const DisplayName& name = fonts.front().fullName;
        return {localized(clause.oneInView, {htmlLink(clause.linkId, name.html())}),
                localized(clause.oneInTray, {name.raw})};
    }
    const std::string count = localized(NumFonts, {std::to_string(fonts.size())});
    return {localized(clause.several, {htmlLink(clause.linkId, count)}), localized(clause.several, {count})};
}

Wording wordChanges(Fonts added, Fonts removed) {
    if (removed.empty()) {
        return word(kAdded, added);
    }
    if (added.empty()) {
        return word(kRemoved, removed);
    }
    const Wording first = word(kAdded, added);
    const Wording second = word(kAlsoRemoved, removed);
    return {localized(FontsAddedRemoved, {first.html, second.html}),
            localized(TrayFontsAddedRemoved, {first.plain, second.plain})};
}

}  // namespace

bool FontsNotificationRunefold::generateNotificationMessageString() {
    const Fonts added = fontsWithStatus("activated");
    const Fonts removed = fontsWithStatus("deactivated");
    if (!added.empty() || !removed.empty()) {
        const Wording wording = wordChanges(added, removed);
        m_messageHTML = wording.html;
        m_osTrayMessage = wording.plain;
    } else if (!fontsWithStatus("conflict").empty()) {
        m_osTrayMessage = localized(TrayFontsConflict);
    } else {
        HOME_LOG(Trace,
                 "FontsNotificationRunefold : Ignoring Notification as this notification status is not supported");
        return false;
    }
    m_bShowOnUI = !added.empty();
    m_bTakeActionOnItem = !added.empty() || removed.empty();
    return true;
}

bool FontsNotificationRunefold::takeActionOnItem(const std::string& /*actionXml*/) {
    if (m_bTakeActionOnItem) {
        DovrelBLMessageProcessor::GetInstance()->openPanelFromAction(PanelToOpen::Fonts);
        reportEvent(feedReadEvent("FontRunefoldUpdates"));
    }
    return true;
}

bool FontsNotificationRunefold::takeActionOnOSTrayItem(const std::string& /*actionXml*/) {
    openPanelFromToast(PanelToOpen::Fonts);
    return true;
}

}  // namespace RoriZazurOZ
