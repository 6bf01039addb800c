#pragma once

#include <iosfwd>
#include <string>
#include <thread>
#include <vector>

#include "host/xml.h"
#include "src/applet/host_api.h"

namespace host {

// The applets between which messages travel.
namespace applet {
inline constexpr const char* kModule = "VeziVavov_BL";
inline constexpr const char* kView = "ZureDivuv_OV";
inline constexpr const char* kContainer = "OvraContainer_BL";
inline constexpr const char* kContainerUI = "OvraContainer_UINative";
inline constexpr const char* kLocalisation = "LocManager_CoreExt";
inline constexpr const char* kPreferences = "OvraPrefs_CoreExt";
inline constexpr const char* kAnalytics = "Analytics_CoreExt";
inline constexpr const char* kTray = "TrayNotificationManager_CoreExt";
inline constexpr const char* kEngine = "NuvoClient_CoreExt";
inline constexpr const char* kCommandCentre = "CmdCntr_CoreExt";
inline constexpr const char* kAppsPanel = "AppsPanel_BL";
inline constexpr const char* kVersion = "1.0";
inline constexpr const char* kModuleInstance = "home-1";
inline constexpr const char* kPeerInstance = "peer-1";  // the instance id of every sender but the module
}  // namespace applet

// One message in either direction. Its key in a journal is its name.
struct Message {
    std::string name;
    std::string body;
    std::string targetType;
    std::string targetId;
    std::string targetVersion;
    std::string sourceId;
    std::string sourceInstanceId;
    bool isAsync = false;
    bool mainThread = false;
    bool enableLog = true;  // whether the host may write it into its log

    static Message from(const MessageStruct& message);

    Xml xml() const { return Xml(body); }
    // Paths start at the body's root element.
    std::string text(const std::string& path) const { return xml().text(path); }
    std::vector<std::string> texts(const std::string& path) const { return xml().texts(path); }
    bool matches(const std::string& key) const { return name == key; }
};

// One formatted line of the module's log. Its key in a journal is any part of its text.
struct LogLine {
    int level = 0;
    std::string module;
    std::string component;
    std::string text;
    std::thread::id thread;

    bool matches(const std::string& key) const { return text.find(key) != std::string::npos; }
};

// Both withhold secrets.
std::ostream& operator<<(std::ostream& out, const Message& message);
std::ostream& operator<<(std::ostream& out, const LogLine& line);

}  // namespace host
