// The steps of the quick-start guide. Each is done by visiting one panel of the container.
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

#include "strings/display_text.h"

namespace RoriZazurOZ {

// The stored state of a step. A skipped step never changes again.
inline constexpr const char* kStepNotDone = "0";
inline constexpr const char* kStepDone = "1";
inline constexpr const char* kStepSkipped = "2";

// What `updateAndGetStartGuideContent` answers when the view has nothing to change.
inline constexpr const char* kGuideUnchanged = "invisible";

struct GuideStep {
    const char* viewId;   // how the view names the panel
    const char* logicId;  // how the container and the preferences name it
    const char* prefKey;
    DisplayText text;
    const char* doneEvent;
    const char* skippedEvent;
};

// In the order in which the view shows them.
inline constexpr auto kGuideSteps = std::to_array<GuideStep>({
    {"AppsPanel_UI", "AppsPanel_BL", "GettingStartedDownloadUpdate", DisplayText::GuideDownloadUpdateApp,
     "VOSK_HOME_QS_DL_APP", "VOSK_HOME_QS_DL_APP_SKIP"},
    {"FilesPanel_UI", "FilesPanel_BL", "GettingStartedAddFile", DisplayText::GuideAddFile, "VOSK_HOME_QS_ADD_FILE",
     "VOSK_HOME_QS_ADD_FILE_SKIP"},
    {"FontsPanel_UI", "FontsPanel_BL", "GettingStartedAddFont", DisplayText::GuideAddFont, "VOSK_HOME_QS_ADD_FONT",
     "VOSK_HOME_QS_ADD_FONT_SKIP"},
    {"GalvoroPanel_UI", "GalvoroPanel_BL", "GettingStartedLinkGalvoro", DisplayText::GuideLinkGalvoro,
     "VOSK_HOME_QS_LINK_GVO", "VOSK_HOME_QS_LINK_GVO_SKIP"},
});

// The step whose `column` is `value`, or null:
//
//     findGuideStep(&GuideStep::viewId, tabId)
constexpr const GuideStep* findGuideStep(const char* GuideStep::*column, std::string_view value) {
    const auto step = std::ranges::find(kGuideSteps, value, column);
    return step == kGuideSteps.end() ? nullptr : &*step;
}

}  // namespace RoriZazurOZ
