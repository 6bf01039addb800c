// What completes or skips a step of the quick-start guide.
#include <utility>

#include "context/global_context.h"
#include "context/guide_steps.h"
#include "notifications/core/actions.h"
#include "processor/handler_support.h"
#include "processor/message_processor.h"
#include "utils/string_conversions.h"
#include "utils/xml_parser.h"

namespace RoriZazurOZ {
namespace {

// The panels that the links of the empty activity feed lead to, by link index.
constexpr PanelToOpen kEmptyFeedLinks[] = {PanelToOpen::Apps, PanelToOpen::Galvoro};

// Empty when the body names no tab.
std::string tabIdIn(const std::string& body) {
    // A body that is not XML is treated like one without a tab, so the callers need no error path
    // of their own.
    TavikUtils::XMLParser parser;
    return parser.initWithXMLString(body) ? parser.value("//TabId") : std::string();
}

}  // namespace

// Here the tab id is matched against the step's logicId, whereas the click handlers below match
// theirs against viewId. A tab without a step is no error.
ProcessMessageOutput DovrelBLMessageProcessor::UpdatePanelsVisitedStatus(Body body) {
    const GuideStep* step = findGuideStep(&GuideStep::logicId, tabIdIn(body));
    if (!step) {
        return replies::kSuccess;
    }

    GlobalContext& context = *GlobalContext::GetInstance();
    context.updateStartGuideContentStatus(step->logicId, kStepDone);
    // The status above is recorded in any case; the view is sent new content only once its
    // document is ready, and only if the content changed.
    if (context.m_bDocumentReady) {
        const std::string update = context.updateAndGetStartGuideContent(step->logicId);
        if (update != kGuideUnchanged) {
            contentForHTML(update, true);
        }
    }
    return replies::kSuccess;
}

ProcessMessageOutput DovrelBLMessageProcessor::guideClickedFromUI(Body body) {
    return guideClicked(body, false);
}

// Unlike a completed step, a skipped one never switches the tab. An unknown tab is ignored with
// success.
ProcessMessageOutput DovrelBLMessageProcessor::skipGuideClicked(Body body) {
    if (const GuideStep* step = findGuideStep(&GuideStep::viewId, tabIdIn(body))) {
        reportEvent({.eventCode = step->skippedEvent});
        GlobalContext::GetInstance()->updateStartGuideContentStatus(step->logicId, kStepSkipped);
    }
    return replies::kSuccess;
}

ProcessMessageOutput DovrelBLMessageProcessor::ActivityFeedEmptyViewAction(Body body) {
    TavikUtils::XMLParser click;
    if (!click.initWithXMLString(body)) {
        return replies::kFailure;
    }
    const int link = StringUtils::NativeStringToInt(click.value("//itemIndex"));
    // Index 0 leads to Apps and 1 to Galvoro; a negative index or one from 2 upwards is ignored.
    // The signed size keeps the comparison free of a conversion to unsigned.
    if (link >= 0 && link < std::ssize(kEmptyFeedLinks)) {
        completeGuideStep(std::string(tabIdOf(kEmptyFeedLinks[link])), false);
    }
    return replies::kSuccess;
}

ProcessMessageOutput DovrelBLMessageProcessor::guideClicked(const std::string& body, bool switchTab) {
    completeGuideStep(tabIdIn(body), switchTab);
    return replies::kSuccess;
}

// The flag must be set right before the call, which consumes it: the step is then completed
// without reporting the event of a click on the guide.
void DovrelBLMessageProcessor::openPanelFromAction(PanelToOpen panel) {
    GlobalContext::m_bGuideClickFromAction = true;
    completeGuideStep(std::string(tabIdOf(panel)), true);
}

// A tab that belongs to no step can still be switched to.
void DovrelBLMessageProcessor::completeGuideStep(const std::string& tabId, bool switchTab) {
    // Read and cleared in one go before anything else, even when the tab belongs to no step. A
    // flag left standing would suppress the event of the next real click.
    const bool fromAction = std::exchange(GlobalContext::m_bGuideClickFromAction, false);
    const GuideStep* step = findGuideStep(&GuideStep::viewId, tabId);
    if (step && !fromAction) {
        reportEvent({.eventCode = step->doneEvent});
    }
    if (switchTab) {
        switchTabOnClick(tabId);
    }
    if (step) {
        GlobalContext::GetInstance()->updateStartGuideContentStatus(step->logicId, kStepDone);
    }
}

}  // namespace RoriZazurOZ
