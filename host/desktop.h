#pragma once

#include <iosfwd>
#include <string>

#include "host/journal.h"
#include "host/message.h"
#include "host/module.h"

// What the user sees outside the panel: the system tray and the dock icon. Thread-safe.
namespace host {

// A tray notification. Its key in a journal is any part of its message.
struct Toast {
    std::string title;
    std::string message;
    std::string clickMessage;  // the message that a click sends to the module
    std::string clickBody;

    // The id of the notification on which a click acts.
    std::string id() const { return Xml(clickBody).text("actionMessage/id"); }
    bool matches(const std::string& key) const { return message.find(key) != std::string::npos; }
};

class Tray {
public:
    explicit Tray(ModuleLink& link) : m_link(link) {}

    // Returns the module's reply.
    std::string click(const Toast& toast) { return m_link.send(applet::kTray, toast.clickMessage, toast.clickBody); }

    void record(const Message& request);

    Journal<Toast> toasts{"toast"};

private:
    ModuleLink& m_link;
};

// The count on the dock icon; `Badge{}` is the hidden badge.
struct Badge {
    bool shown = false;
    int count = 0;

    bool operator==(const Badge&) const = default;
};

class Dock {
public:
    // The badge as it stands.
    Badge badge() const { return badges.has() ? badges.last() : Badge{}; }

    void record(const Message& request);

    Journal<Badge> badges{"dock badge"};
};

std::ostream& operator<<(std::ostream& out, const Toast& toast);
std::ostream& operator<<(std::ostream& out, const Badge& badge);

}  // namespace host
