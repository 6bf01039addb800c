#pragma once

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "host/journal.h"
#include "host/message.h"

namespace host {

// An analytics event. Its key in a journal is its code.
struct Event {
    std::string code;
    std::string subCode;
    std::vector<std::pair<std::string, std::string>> params;  // in order; a name may repeat

    // The first value of that name; empty without one.
    std::string param(const std::string& name) const;
    bool matches(const std::string& key) const { return code == key; }
};

class Analytics {
public:
    void record(const Message& request);

    Journal<Event> events{"analytics event"};
};

std::ostream& operator<<(std::ostream& out, const Event& event);

}  // namespace host
