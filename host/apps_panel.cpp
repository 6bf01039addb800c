#include "host/apps_panel.h"

namespace host {

std::string AppsPanel::announce(const std::string& propertyId, int count) {
    return m_core.changeProperty(propertyId, Element("updatesAvailableRequest").with("count", std::to_string(count)));
}

void AppsPanel::record(const Message& request) {
    if (request.name == "UserAction") {
        const Xml change = request.xml();
        actions.add({change.text("propertyID"), change.text("data/applet/CommandLineArguments/context"),
                     change.text("data/applet/CommandLineArguments/componentMode")});
    }
}

}  // namespace host
