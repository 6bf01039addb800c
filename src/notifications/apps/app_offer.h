// Something that the Apps panel offers to install: an update or a new app.
//
// An offer is held in the updates-and-requests list under its update context, and the user meets it as a toast. Its
// buttons are carried out by the Apps panel. An offer that the user has ignored is never parsed again.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "notifications/apps/app_offer_kind.h"
#include "notifications/apps/apps_notification_base.h"

namespace RoriZazurOZ {

struct InstallReport;

class AppOfferNotification : public AppsNotificationBase {
public:
    bool takeActionOnItem(const std::string& actionXml) final;
    bool takeActionOnOSTrayItem(const std::string& actionXml) final;
    // True when the view was sent the offer as it now stands, or the report is about an uninstallation.
    bool handleProgressMessage(const std::string& progressXml) final;

    std::string getContext() const final;
    bool getCategoryAndIfActionable(UpdateType& category, bool& actionable) const final;
    bool getIfNotificationToBeShownOnOSTray() const final;

protected:
    // The `itemIndex` of each button and link of an offer.
    enum class Link {
        Ignore = 0,
        Install = 1,
        Cancel = 3,
        AppsTab = 12,
        ReleaseNotes = 15,
        Close = 16,
        MoreInformation = 17,
    };

    // `kind` must outlive the object.
    explicit AppOfferNotification(const AppOfferKind& kind);

    // Reads the rest of a payload whose offer is still wanted. False rejects it.
    virtual bool readOffer(XmlPayload& payload) = 0;
    virtual void addOfferMarkup(TavikUtils::XMLElement payload) const = 0;
    // Acts on a link that does not involve the Apps panel, or on an unknown one.
    virtual void followLink(Link link) const = 0;
    virtual void noteUpToDate(const InstallReport& /*report*/) {}

    bool isUpToDate() const { return m_installation.outcome == Outcome::UpToDate; }
    void reportAction(const char* action) const;
    // Does nothing for an empty address.
    static void openPage(const std::string& url);

private:
    enum class Outcome { None, Failed, UpToDate };

    // What the latest report has said. The next report or parse starts afresh.
    struct Installation {
        Outcome outcome = Outcome::None;
        std::vector<std::pair<const char*, std::string>> elements;  // appended to the markup's payload
    };

    // app_offer.cpp
    bool isWanted(XmlPayload& payload) final;
    bool readDetails(XmlPayload& payload) final;
    bool takeState(const NotificationDocument& document);
    bool readContext(const XmlPayload& payload);
    bool isIgnored() const;
    void addMarkupBeforeMessage(TavikUtils::XMLElement notification) const final;
    void addMarkupAfterTime(TavikUtils::XMLElement notification) const final;

    // app_offer_actions.cpp
    void install();
    void ignore();
    void cancel();
    // `componentMode` is left out when null.
    void sendUserAction(const char* propertyId, const char* componentMode, const char* logWords);

    // app_offer_progress.cpp
    bool offerAgain(const char* reason);
    bool showFailure();
    bool showProgress(const InstallReport& report);
    bool showUpToDate(const InstallReport& report);
    // Rebuilds the markup and returns it ending in `state`, in place of the item's own. Empty on failure.
    std::string redraw(const char* state);

    const AppOfferKind& m_kind;
    Installation m_installation;
};

}  // namespace RoriZazurOZ
