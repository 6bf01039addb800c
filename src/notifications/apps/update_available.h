#pragma once

#include <string>
#include <vector>

#include "notifications/apps/app_offer.h"

namespace RoriZazurOZ {

// An installed app has an update.
class AppsNotificationUpdatesAvailable final : public AppOfferNotification {
public:
    AppsNotificationUpdatesAvailable();

private:
    enum class Content { WhatsNew, BugFixes, AppUpdate };

    const char* className() const override { return "AppsNotificationUpdatesAvailable"; }
    bool readOffer(XmlPayload& payload) override;
    bool generateNotificationMessageString() override;
    void addOfferMarkup(TavikUtils::XMLElement payload) const override;
    void followLink(Link link) const override;
    void noteUpToDate(const InstallReport& report) override;

    Content m_updateType = Content::WhatsNew;
    bool m_bRebootRequired = false;
    std::vector<std::string> m_releaseNotes;
    std::string m_moreInfoURL;  // known once the update is installed
};

}  // namespace RoriZazurOZ
