// A timeline entry about an app that is ready to use. It links to the app's tutorial if the payload names one.
#pragma once

#include <string>

#include "notifications/apps/apps_notification_base.h"

namespace RoriZazurOZ {

class TutorialNotification : public AppsNotificationBase {
public:
    bool takeActionOnItem(const std::string& actionXml) final;

protected:
    struct Kind {
        const char* linkId;
        const char* feedType;
        bool reportsEmptyDetails;  // whether the click's event names a version or language that is empty
    };

    explicit TutorialNotification(const Kind& kind) : m_kind(kind) {}

    void readLaunchPath(const XmlPayload& payload);
    void readTutorialUrl(const XmlPayload& payload);

    bool hasTutorial() const { return !m_prodTutorialURL.empty(); }
    std::string tutorialLink(const std::string& html) const;
    // Bold when the entry has no link to draw the eye.
    std::string productNameHtml() const;

private:
    void reportTutorialOpened() const;

    const Kind m_kind;
    std::string m_launchPath;  // informative: the module never starts an app
    std::string m_prodTutorialURL;
};

}  // namespace RoriZazurOZ
