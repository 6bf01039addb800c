#pragma once

#include <span>
#include <string_view>

#include "context/expected_app_counts.h"
#include "strings/display_text.h"

namespace RoriZazurOZ {

// A step of an installation that is shown by name, without a percentage.
struct InstallPhase {
    std::string_view name;
    DisplayText text;
};

// The words and rules in which an update and a new app differ.
struct AppOfferKind {
    // Parsing.
    ExpectedAppCounts::Kind countedAs;
    bool acceptsEmptyContext;
    bool logsLateCompletion;

    // Clicks: what the Apps panel, the log and the analytics service are told.
    const char* installMode;
    const char* installLog;
    const char* ignoreProperty;
    const char* feedType;
    const char* cancelEvent;

    // Install reports.
    std::span<const std::string_view> onOfferModes;  // those that put the item back on offer
    std::span<const InstallPhase> phases;
    DisplayText failureText;
    bool skipsUninstallReports;
};

}  // namespace RoriZazurOZ
