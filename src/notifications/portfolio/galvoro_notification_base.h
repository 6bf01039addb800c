// The family base of the portfolio network Galvoro: it reads and words a notification as its kind describes.
#pragma once

#include <string>

#include "notifications/core/notification_base.h"
#include "notifications/portfolio/galvoro_details.h"
#include "notifications/portfolio/portfolio_kind.h"

namespace RoriZazurOZ {

class GalvoroNotificationBase : public NotificationBase {
public:
    // No member of the payload is required.
    bool parseNotification(const NotificationDocument& document) override;
    bool getIfNotificationToBeGroupedOnOSTray() const override { return m_kind.groupsOnTray; }

protected:
    // `kind` is a constant that outlives the object.
    explicit GalvoroNotificationBase(const PortfolioKind& kind) : m_kind(kind) {}

    const char* className() const override { return m_kind.className; }
    virtual JsonFields payloadFields();
    void addMarkupBeforeMessage(TavikUtils::XMLElement notification) const override;
    void addMarkupAfterTime(TavikUtils::XMLElement notification) const override;

    // The address of the kind's page; empty when there is none.
    std::string pageUrl() const;

    const PortfolioKind& m_kind;
    GalvoroDetails m_details;

private:
    bool generateNotificationMessageString() override;
    std::string plainText(PortfolioKind::Detail detail) const;
    std::string html(PortfolioKind::Detail detail) const;
    void addAttachment(TavikUtils::XMLElement payload) const;
};

}  // namespace RoriZazurOZ
