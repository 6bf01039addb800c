#include "host/desktop.h"

#include <cstdlib>
#include <ostream>

#include "host/secrets.h"

namespace host {

void Tray::record(const Message& request) {
    if (request.name == "ShowTrayNotification") {
        const Xml toast = request.xml();
        toasts.add({toast.text("title"), toast.text("message"), toast.text("onActionMessage"), toast.text("context")});
    }
}

void Dock::record(const Message& request) {
    if (request.name == "UpdateDock") {
        const Xml dock = request.xml();
        badges.add({dock.text("showCount") == "true", std::atoi(dock.text("count").c_str())});
    }
}

std::ostream& operator<<(std::ostream& out, const Toast& toast) {
    return out << printable(toast.title.empty() ? toast.message : toast.title + ": " + toast.message);
}

std::ostream& operator<<(std::ostream& out, const Badge& badge) {
    return out << badge.count << (badge.shown ? "" : " (hidden)");
}

}  // namespace host
