#include "host/analytics.h"

#include <algorithm>
#include <ostream>

#include "host/secrets.h"

namespace host {

std::string Event::param(const std::string& name) const {
    const auto found = std::ranges::find(params, name, &std::pair<std::string, std::string>::first);
    return found != params.end() ? found->second : "";
}

void Analytics::record(const Message& request) {
    if (request.name != "vosk.analytics.wex.sendEvent") {
        return;
    }
    const Xml body = request.xml();
    Event event{.code = body.text("eventCode"), .subCode = body.text("eventSubCode")};
    for (const Xml& param : body.all("eventParamData/eventParam")) {
        event.params.emplace_back(param.text("@name"), param.text());
    }
    events.add(std::move(event));
}

std::ostream& operator<<(std::ostream& out, const Event& event) {
    out << event.code;
    for (const auto& [name, value] : event.params) {
        out << ' ' << name << '=' << printable(value);
    }
    return out;
}

}  // namespace host
