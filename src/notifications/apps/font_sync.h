#pragma once

#include <string>

#include "notifications/apps/fonts_notification_base.h"

namespace RoriZazurOZ {

// The outcome of one run of font sync. Every outcome gives a toast, but only one that added fonts enters the timeline.
// A conflict is mentioned only when nothing else happened. All clicks lead to the Fonts panel.
class FontsNotificationRunefold final : public FontsNotificationBase {
public:
    bool takeActionOnItem(const std::string& actionXml) override;
    bool takeActionOnOSTrayItem(const std::string& actionXml) override;
    bool getIfNotificationToBeShownOnUI() const override { return m_bShowOnUI; }
    bool getIfNotificationToBeGroupedOnOSTray() const override { return true; }

private:
    const char* className() const override { return "FontsNotificationRunefold"; }
    bool generateNotificationMessageString() override;

    bool m_bTakeActionOnItem = false;
    bool m_bShowOnUI = false;
};

}  // namespace RoriZazurOZ
