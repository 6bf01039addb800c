#pragma once

#include <optional>
#include <string>

namespace RoriZazurOZ {

// How the installation of one product stands, by the Apps panel's account.
struct InstallReport {
    // Reads the first product of a <productsInfo> message. nullopt for any other message, and without a mode.
    static std::optional<InstallReport> parse(const std::string& progressXml);

    std::string mode;
    bool uninstalling = false;
    std::string phase;
    std::string percentage;
    std::string isCanceledEnabled;
    std::optional<std::string> productLinkURL;
};

}  // namespace RoriZazurOZ
