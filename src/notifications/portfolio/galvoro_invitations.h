// Invitations from members of the portfolio network. They are always answered through the view.
#pragma once

#include <string>

#include "notifications/core/invitation.h"
#include "notifications/portfolio/galvoro_notification_base.h"

namespace RoriZazurOZ {

class GalvoroInvitation : public Invitation<GalvoroNotificationBase> {
public:
    std::string getOSTrayGroupKey() const override { return groups::kPortfolioInvites; }

protected:
    explicit GalvoroInvitation(const PortfolioKind& kind) : Invitation(kind) {}

private:
    // Every answer needs the token, which goes into the URL where it asks for it. Without one nothing is sent or
    // reported, the invitation stays open, and the click fails.
    void sendAnswer(InvitationAction answer) override;
    void openItem() override;
    bool openInviter() override { return openGalvoroPage(m_details.user.profileUrl); }

    void report(InvitationAction action) const;
    static void report(const char* feedType, InvitationAction action);
};

class GalvoroInvitationCoOwnCollection final : public GalvoroInvitation {
public:
    GalvoroInvitationCoOwnCollection();
};

class GalvoroInvitationCoOwnProject final : public GalvoroInvitation {
public:
    GalvoroInvitationCoOwnProject();
};

class GalvoroInvitationFeedbackCircle final : public GalvoroInvitation {
public:
    GalvoroInvitationFeedbackCircle();
};

}  // namespace RoriZazurOZ
