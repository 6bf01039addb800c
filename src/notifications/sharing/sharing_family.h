// What sets shared folders and shared libraries apart.
#pragma once

#include <string>

#include "strings/display_text.h"

namespace RoriZazurOZ {

// Where a shared folder or library lives.
struct SharedItemAddress {
    std::string url;
    std::string cloudId;  // empty for the public cloud
};

struct SharingFamily {
    const char* name;  // for log lines
    const char* publicType;
    const char* enterpriseType;
    const char* itemPath;  // the payload's object that describes what is shared
    DisplayText trayTitle;

    // Whether the user's feature switches admit notifications of `type`. A refusal is logged.
    bool (*isSwitchedOn)(const std::string& type);
    // Set when the switch does not depend on the type, and so need not wait for the header.
    bool hasOneSwitch;

    // Shows the item to the user. The other two arguments name the caller in log lines.
    void (*openItem)(const SharedItemAddress& item, const char* className, const char* operation);
    // The context of a toast whose click calls openItem.
    const char* trayContext;
    // Whether timeline entries log the item's URL as they read it.
    bool logsItemURL;
};

extern const SharingFamily kSharedFolders;
extern const SharingFamily kSharedLibraries;

}  // namespace RoriZazurOZ
