#pragma once

#include <string>

#include "host/journal.h"
#include "host/message.h"
#include "host/services.h"

namespace host {

// What the module asks the Apps panel to do with an update. Its key in a journal is the update's context.
struct UserAction {
    std::string propertyId;
    std::string context;
    std::string mode;  // "update", "download", "retry" or "cancel"; empty when the update is ignored

    bool matches(const std::string& key) const { return context == key; }
};

// The neighbouring panel that finds and installs apps. Thread-safe.
class AppsPanel {
public:
    explicit AppsPanel(Core& core) : m_core(core) {}

    // Tell the module how many notifications of the kind to expect, and return its reply.
    std::string announceUpdates(int count) { return announce("UpdatesRequestDone", count); }
    std::string announceNewApps(int count) { return announce("NewAppsRequestDone", count); }

    void record(const Message& request);

    Journal<UserAction> actions{"action for the Apps panel"};

private:
    std::string announce(const std::string& propertyId, int count);

    Core& m_core;
};

}  // namespace host
