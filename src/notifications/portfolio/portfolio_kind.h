// The values in which the notifications of the portfolio network differ from one another.
#pragma once

#include <array>
#include <optional>

#include "strings/display_text.h"

namespace RoriZazurOZ {

struct PortfolioKind {
    // Names a member of GalvoroDetails.
    enum class Detail { None, User, Project, Collection, Comment, Network };

    // A text, and what fills its placeholders from "{0}" on.
    struct Wording {
        DisplayText text;
        std::array<Detail, 3> details;
    };

    // What a timeline entry shows besides its message.
    enum class Attachment { None, ProjectIcon, CollectionName, CollectionNameAndIcons };

    const char* className;
    const char* feedType;
    const char* projectPath = ".project";

    Wording view;
    Wording tray;
    std::optional<DisplayText> trayTitle;
    bool groupsOnTray = true;

    // The ids of the message's links. Without one of its own, the user's name is a label in front of a comment.
    const char* userLink = nullptr;
    const char* pageLink = nullptr;
    bool quotesPageLink = false;
    // Whose page a click opens when it does not ask for the user's profile.
    Detail page = Detail::None;

    Attachment attachment = Attachment::None;
    bool avatarAfterTime = false;
};

}  // namespace RoriZazurOZ
