#pragma once

#include <string>

#include "notifications/apps/app_offer.h"

namespace RoriZazurOZ {

// An app that the user does not have can be installed or tried. It has no toast text of its own.
class AppsNotificationNewAppAvailable final : public AppOfferNotification {
public:
    AppsNotificationNewAppAvailable();

private:
    const char* className() const override { return "AppsNotificationNewAppAvailable"; }
    bool readOffer(XmlPayload& payload) override;
    bool generateNotificationMessageString() override;
    void addOfferMarkup(TavikUtils::XMLElement payload) const override;
    void followLink(Link link) const override;

    std::string m_mode = "install";
};

}  // namespace RoriZazurOZ
