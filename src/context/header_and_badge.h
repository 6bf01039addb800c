#pragma once

namespace RoriZazurOZ {

// What a refresh logs; the wording tells the callers apart.
struct HeaderLogTexts {
    const char* shown = "Sending header text to container";  // followed by " : " and the header text
    const char* cleared = "Sending NONE state to container...";
};

// Shows the number of open invitations in the view's header and on the dock icon, or clears both when there is none.
// Any thread may call it, with or without the notification manager's lock.
void refreshHeaderAndBadge(const HeaderLogTexts& logTexts = {});

// Sends the header alone, and only while there is an open invitation.
void showHeaderIfInvitationsWait();

// Empties the header and hides the badge, without a log line.
void clearHeaderAndBadge();

}  // namespace RoriZazurOZ
