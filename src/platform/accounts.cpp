#include "platform/accounts.h"

#include <pwd.h>

#include <cerrno>
#include <vector>

namespace platform {
namespace {

constexpr std::size_t kFirstBufferSize = 1024;

template <typename LookUp, typename Key>
std::optional<Account> findAccount(LookUp lookUp, Key key) {
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(kFirstBufferSize);
    while (lookUp(key, &entry, buffer.data(), buffer.size(), &found) == ERANGE) {
        buffer.resize(buffer.size() * 2);
    }
    if (found == nullptr) {
        return std::nullopt;
    }
    return Account{entry.pw_uid, entry.pw_name, entry.pw_dir};
}

}  // namespace

std::optional<Account> accountById(uid_t id) {
    return findAccount(&getpwuid_r, id);
}

std::optional<Account> accountByName(const std::string& name) {
    return findAccount(&getpwnam_r, name.c_str());
}

}  // namespace platform
