#pragma once

#include <string>

namespace RoriZazurOZ {

// What the user gave the container to get through a proxy. Never log it.
struct ProxyCredentials {
    std::string userName;
    std::string password;
};

}  // namespace RoriZazurOZ
