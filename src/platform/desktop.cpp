#include "platform/desktop.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "platform/launcher.h"

namespace platform::desktop {
namespace {

constexpr std::string_view kSchemeCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-.";
constexpr std::string_view kLetters = kSchemeCharacters.substr(0, kSchemeCharacters.find('0'));
constexpr unsigned char kDelete = 0x7F;

bool hasScheme(std::string_view url) {
    const std::size_t end = url.find_first_not_of(kSchemeCharacters);
    return url.find_first_of(kLetters) == 0 && end != std::string_view::npos && url[end] == ':';
}

bool isBlankOrControl(unsigned char byte) {
    return byte <= ' ' || byte == kDelete;
}

bool handOver(const std::string& target) {
    return runDetached({.program = "xdg-open", .arguments = {target}, .searchPath = true}).started();
}

}  // namespace

bool openUrl(const std::string& url) {
    return hasScheme(url) && std::ranges::none_of(url, isBlankOrControl) && handOver(url);
}

bool openPath(const std::string& path) {
    std::error_code error;
    const auto absolute = std::filesystem::absolute(path, error);
    return !path.empty() && !error && handOver(absolute);
}

}  // namespace platform::desktop
