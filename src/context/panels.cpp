/*
 * Maps panels to tab ids and back by linear search in one constant table, so the two directions
 * cannot drift apart.
 */
#include "context/panels.h"

#include <algorithm>
#include <array>

#include "context/applet_ids.h"

namespace RoriZazurOZ {
namespace {

struct Tab {
    PanelToOpen panel;
    std::string_view id;
};

// `None` and `UpdatesAndRequests` have no row, which is why `tabIdOf` finds nothing for them. Both
// searches stop at the first match, so a panel or an id should stand here once.
constexpr auto kTabs = std::to_array<Tab>({
    {PanelToOpen::Home, applets::kHomeView},
    {PanelToOpen::Apps, "AppsPanel_UI"},
    {PanelToOpen::Fonts, "FontsPanel_UI"},
    {PanelToOpen::Files, "FilesPanel_UI"},
    {PanelToOpen::Market, "MarketPanel_UI"},
    {PanelToOpen::Stock, "StockPanel_UI"},
    {PanelToOpen::Galvoro, "GalvoroPanel_UI"},
});

}  // namespace

std::string_view tabIdOf(PanelToOpen panel) {
    const auto tab = std::ranges::find(kTabs, panel, &Tab::panel);
    return tab == kTabs.end() ? std::string_view() : tab->id;
}

// The id is compared exactly, case included; one without a row gives no value.
std::optional<PanelToOpen> panelOfTabId(std::string_view tabId) {
    const auto tab = std::ranges::find(kTabs, tabId, &Tab::id);
    return tab == kTabs.end() ? std::nullopt : std::optional(tab->panel);
}

}  // namespace RoriZazurOZ
