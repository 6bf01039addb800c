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
    // Without an access token nothing is sent or reported, and the invitation stays open.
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
