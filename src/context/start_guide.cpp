// The context's operations on the quick-start guide.
#include <array>
#include <set>

#include "applet/log.h"
#include "context/applet_ids.h"
#include "context/global_context.h"
#include "context/guide_steps.h"
#include "context/home_prefs.h"
#include "context/view_message.h"
#include "processor/message_processor.h"
#include "utils/string_utils.h"

namespace RoriZazurOZ {
namespace {

// What takes the place of a label's "{0}". The view writes the numbers into the empty spans.
enum class Counter { None, InBrackets, OneUpdate, ManyUpdates };

struct Label {
    const char* element;
    DisplayText text;
    Counter counter = Counter::None;
};

constexpr auto kLabels = std::to_array<Label>({
    {"QuickStartGuide", DisplayText::QuickStartGuide},
    {"ActivityStream", DisplayText::ActivityStream},
    {"AcceptAll", DisplayText::AcceptAll},
    {"UpdateAll", DisplayText::UpdateAll},
    {"InstallAll", DisplayText::InstallAll},
    {"AppUpdates", DisplayText::AppUpdates, Counter::InBrackets},
    {"NewApps", DisplayText::NewApps, Counter::InBrackets},
    {"QIXRequests", DisplayText::FolderRequests, Counter::InBrackets},
    {"DESIGNLIBRARYRequests", DisplayText::LibraryRequests, Counter::InBrackets},
    {"GalvoroRequests", DisplayText::GalvoroRequests, Counter::InBrackets},
    {"FeedEmpty", DisplayText::HeaderFeedEmpty},
    {"GetMostOfQIX", DisplayText::HeaderGetMostOfZephyra},
    {"InstallApps", DisplayText::HeaderInstallApps},
    {"LinkGalvoro", DisplayText::HeaderLinkGalvoro},
    {"UpToDate", DisplayText::UpToDate},
    {"Pending", DisplayText::Waiting},
    {"Accepted", DisplayText::Accepted},
    {"UpdateCountOne", DisplayText::UpdateCountOne, Counter::OneUpdate},
    {"UpdateCountMany", DisplayText::UpdateCountMany, Counter::ManyUpdates},
    {"UpdatesEmpty", DisplayText::UpdatesEmpty},
    {"GoBack", DisplayText::GoBack},
    {"NewActivity", DisplayText::NewActivity},
});

std::string textOf(const Label& label) {
    switch (label.counter) {
        case Counter::InBrackets: {
            const std::string count = localized(DisplayText::CountInParentheses, {"<span class='count'></span>"});
            return localized(label.text, {"<span class='brackets'>" + count + "</span>"});
        }
        case Counter::OneUpdate:
            return localized(label.text, {"<span class='update_count'>1</span>"});
        case Counter::ManyUpdates:
            return localized(label.text, {"<span class='update_count'></span>"});
        case Counter::None:
            break;
    }
    return localized(label.text);
}

// The logic ids, in lower case, of the panels that the container does not show.
std::set<std::string> askForHiddenPanels() {
    std::vector<std::string> names;
    TavikUtils::XMLParser reply;
    if (reply.initWithXMLString(DovrelBLMessageProcessor::GetInstance()->sendSyncMessageToApplet(
            applets::kContainerLogic, applets::kVersion, "GetHiddenPanelListXml", ""))) {
        reply.stringValueListForXQuery("/panels/panel", names);
    }
    std::set<std::string> hidden;
    for (const std::string& name : names) {
        hidden.insert(StringUtils::ToLower(name) + "_bl");
    }
    return hidden;
}

}  // namespace

std::string GlobalContext::getStartGuideContent() {
    const HomePrefsStructure prefs = m_prefsManager->GetAllPrefs();
    const std::set<std::string> hiddenPanels = askForHiddenPanels();

    ViewMessage message("InitData");
    message.data().add("NotificationsExist", prefs.value(kPrefNotificationsExist));
    const auto labels = message.data().child("HeaderStrings");
    for (const Label& label : kLabels) {
        labels.add(label.element, textOf(label));
    }

    const auto contents = message.data()
                              .child("QuickGuideContent")
                              .add("headerText", localized(DisplayText::GuideTitle))
                              .add("InstructionsText", localized(DisplayText::GuideInstructions))
                              .child("contents");
    for (const GuideStep& step : kGuideSteps) {
        const bool hidden = hiddenPanels.contains(StringUtils::ToLower(step.logicId));
        contents.child("content")
            .add("id", step.viewId)
            .add("targetVersion", applets::kVersion)
            .add("guideString", localized(step.text))
            .add("skipText", localized(DisplayText::SkipStep))
            .add("status", hidden ? kStepSkipped : prefs.value(step.prefKey));
    }
    return message.envelope();
}

bool GlobalContext::sendGettingStartedGuideWithNotificationsStatus() {
    const std::string envelope = getStartGuideContent();
    HOME_LOG(Debug, "Sending start guide content to the UI : %s", envelope.c_str());
    DovrelBLMessageProcessor::GetInstance()->contentForHTML(envelope, true);
    return true;
}

bool GlobalContext::updateStartGuideContentStatus(const std::string& id, const std::string& value) {
    const GuideStep* step = findGuideStep(&GuideStep::logicId, id);
    if (step == nullptr && id != kPrefNotificationsExist && id != kPrefIgnoredUpdates) {
        return false;
    }
    m_prefsManager->updatePref(step != nullptr ? step->prefKey : id, value);
    return true;
}

std::string GlobalContext::updateAndGetStartGuideContent(const std::string& id) {
    const GuideStep* step = findGuideStep(&GuideStep::logicId, id);
    if (step == nullptr) {
        return kGuideUnchanged;
    }
    const std::string status = m_prefsManager->GetAllPrefs().value(step->prefKey);
    if (status == kStepSkipped) {
        return kGuideUnchanged;
    }
    ViewMessage message("UpdateQuickGuideStatus");
    const auto content = message.data().child("QuickGuideContentUpdate").child("contents").child("content");
    content.add("id", step->viewId).add("status", status);
    return message.envelope();
}

}  // namespace RoriZazurOZ
