#include "notifications/apps/install_report.h"

#include "utils/xml_parser.h"

namespace RoriZazurOZ {

std::optional<InstallReport> InstallReport::parse(const std::string& progressXml) {
    TavikUtils::XMLParser message;
    if (!message.initWithXMLString(progressXml) ||
        !message.nodeExistsXQuery("//productsInfo/actionDetails/UpdateProducts")) {
        return std::nullopt;
    }
    const auto field = [&](const std::string& name) {
        return message.find("(//productsInfo/objects/object)[1]//" + name);
    };
    const std::optional<std::string> mode = field("mode");
    if (!mode) {
        return std::nullopt;
    }
    return InstallReport{.mode = *mode,
                         .uninstalling = field("currUIActivity") == "Uninstall",
                         .phase = field("progressText").value_or(""),
                         .percentage = field("progress").value_or(""),
                         .isCanceledEnabled = field("isCanceledEnabled").value_or("true"),
                         .productLinkURL = field("productLinkURL")};
}

}  // namespace RoriZazurOZ
