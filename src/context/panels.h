#pragma once

#include <optional>
#include <string_view>

namespace RoriZazurOZ {

// A view of the container that the module can bring up.
enum class PanelToOpen { None, Home, UpdatesAndRequests, Apps, Fonts, Files, Market, Stock, Galvoro };

// The id of the panel's tab, such as "AppsPanel_UI"; empty for the two values that are no tab.
std::string_view tabIdOf(PanelToOpen panel);
std::optional<PanelToOpen> panelOfTabId(std::string_view tabId);

}  // namespace RoriZazurOZ
