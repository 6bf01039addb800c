// The account database. Any thread may call.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace platform {

struct Account {
    uid_t id;
    std::string name;
    std::string home;
};

std::optional<Account> accountById(uid_t id);
std::optional<Account> accountByName(const std::string& name);

}  // namespace platform
