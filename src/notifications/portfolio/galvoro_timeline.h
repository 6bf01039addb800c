// What happens on the portfolio network, as entries of the timeline. A click opens a page and changes no state.
#pragma once

#include <string>

#include "notifications/portfolio/galvoro_notification_base.h"

namespace RoriZazurOZ {

class GalvoroTimelineEntry : public GalvoroNotificationBase {
public:
    // Reports the entry as read, even when the click then fails. False when the page that it asks for has no address.
    bool takeActionOnItem(const std::string& actionXml) override;
    bool takeActionOnOSTrayItem(const std::string& actionXml) override;

protected:
    using GalvoroNotificationBase::GalvoroNotificationBase;

    virtual void logProfileClick(const std::string& /*actionXml*/) const {}
};

class GalvoroNotificationProjectComment final : public GalvoroTimelineEntry {
public:
    GalvoroNotificationProjectComment();
};

class GalvoroNotificationProjectWIPComment final : public GalvoroTimelineEntry {
public:
    GalvoroNotificationProjectWIPComment();
};

class GalvoroNotificationProjectAppreciated final : public GalvoroTimelineEntry {
public:
    GalvoroNotificationProjectAppreciated();

    // Does nothing, and is false, when the project has no address.
    bool takeActionOnOSTrayItem(const std::string& actionXml) override;

private:
    void logProfileClick(const std::string& actionXml) const override;
};

class GalvoroNotificationProjectCollectionAdd final : public GalvoroTimelineEntry {
public:
    GalvoroNotificationProjectCollectionAdd();
};

class GalvoroNotificationCollectionFollower final : public GalvoroTimelineEntry {
public:
    GalvoroNotificationCollectionFollower();
};

class GalvoroNotificationUserFollower final : public GalvoroTimelineEntry {
public:
    GalvoroNotificationUserFollower();
};

class GalvoroNotificationUserSocialFriendJoin final : public GalvoroTimelineEntry {
public:
    GalvoroNotificationUserSocialFriendJoin();
};

}  // namespace RoriZazurOZ
