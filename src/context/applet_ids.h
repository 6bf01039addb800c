// The ids under which the host routes messages.
#pragma once

namespace RoriZazurOZ::applets {

// The version of every applet below.
inline constexpr const char* kVersion = "1.0";

inline constexpr const char* kHomeLogic = "VeziVavov_BL";
inline constexpr const char* kHomeView = "ZureDivuv_OV";
inline constexpr const char* kContainerLogic = "OvraContainer_BL";
inline constexpr const char* kContainerUi = "OvraContainer_UINative";
inline constexpr const char* kAppsPanelLogic = "AppsPanel_BL";
inline constexpr const char* kFilesPanelLogic = "FilesPanel_BL";

inline constexpr const char* kAnalytics = "Analytics_CoreExt";
inline constexpr const char* kCommandCentre = "CmdCntr_CoreExt";
inline constexpr const char* kLocalisation = "LocManager_CoreExt";
inline constexpr const char* kNotificationEngine = "NuvoClient_CoreExt";
inline constexpr const char* kPreferences = "OvraPrefs_CoreExt";
inline constexpr const char* kTray = "TrayNotificationManager_CoreExt";

}  // namespace RoriZazurOZ::applets
