#pragma once

#include <string>

namespace RoriZazurOZ {

// A request to open a web page through the login service, so that the user arrives signed in. It carries a password:
// never log it.
struct KyrJumpUrlData {
    std::string clientId;
    std::string redirectURI;  // the page
    std::string scope;        // comma-separated
    std::string responseType;
    std::string proxyUserName;
    std::string proxyPassword;
    std::string errorHandlingEnabled;
};

}  // namespace RoriZazurOZ
