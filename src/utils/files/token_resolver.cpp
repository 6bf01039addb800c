#include "utils/files/token_resolver.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "platform/folders.h"

namespace TavikUtils {
namespace {

using platform::Folder;

constexpr int kMostTokensInARow = 30;
// A stray close character restarts the count above, so a value that brings one along needs a bound of its own.
constexpr int kMostSubstitutions = 1000;

// The value is the folder's path, if there is one, followed by the text.
struct BuiltInToken {
    std::string_view name;
    std::optional<Folder> folder;
    const char* text = "";
    bool mayBeEmpty = false;
};

constexpr auto kBuiltInTokens = std::to_array<BuiltInToken>({
    {.name = "VeltoCommon", .text = "[Common]/Velto"},
    {.name = "VeltoProgramFiles", .text = "[ProgramFiles]"},
    {.name = "Utilities", .text = "[ProgramFiles]/Utilities"},
    {.name = "FontsFolder", .text = "[Library]/Fonts"},
    {.name = "Common", .text = "[Library]/Application Support"},
    {.name = "ProgramFiles", .folder = Folder::Applications},
    {.name = "SharedApplicationData", .text = "[Common]"},
    {.name = "SharedDocuments", .folder = Folder::Users},
    {.name = "Library", .folder = Folder::Library},
    {.name = "LibraryPreferences", .text = "[Library]/Preferences"},
    {.name = "ScriptingAdditions", .text = "[Library]/ScriptingAdditions"},
    {.name = "InternetPlugins", .text = "[Library]/Internet Plug-Ins"},
    {.name = "ColorSyncProfiles", .text = "[Library]/ColorSync"},
    {.name = "UserInternetPlugins", .folder = Folder::Library, .text = "/Internet Plug-Ins"},
    {.name = "UserPreferences", .folder = Folder::Library, .text = "/Preferences"},
    {.name = "UserCommon", .folder = Folder::Library, .text = "/Application Support"},
    {.name = "UserDocuments", .folder = Folder::UserDocuments, .mayBeEmpty = true},
    {.name = "UserHome", .folder = Folder::Users},
    {.name = "Temp", .folder = Folder::Temp},
});

}  // namespace

std::string TokenResolver::ResolveToken(const std::string& text) {
    std::string result = text;
    int substitutions = 0;
    int inARow = 0;
    std::size_t close = result.find(m_close);
    while (close != std::string::npos && inARow < kMostTokensInARow && substitutions < kMostSubstitutions) {
        const std::size_t open = std::string_view(result).substr(0, close).rfind(m_open);
        inARow = open == std::string::npos ? 1 : inARow + 1;

        std::string value;
        if (open != std::string::npos && GetTokenValue(result.substr(open + 1, close - open - 1), value)) {
            result.replace(open, close - open + 1, value);
            ++substitutions;
            close = result.find(m_close);
        } else {
            close = result.find(m_close, close + 1);
        }
    }
    return result;
}

bool TokenResolver::GetTokenValue(const std::string& name, std::string& value) {
    if (const auto cached = m_cache.find(name); cached != m_cache.end()) {
        value = cached->second;
        return true;
    }
    if (!ComputeTokenValue(name, value)) {
        return false;
    }
    AddTokenValue(name, value);
    return true;
}

void TokenResolver::AddTokenValue(const std::string& name, const std::string& value) {
    std::string& entry = m_cache[name];  // must exist while the value is resolved
    entry = ResolveToken(value);
}

bool TokenResolver::ComputeTokenValue(const std::string& name, std::string& value) {
    const auto token = std::ranges::find(kBuiltInTokens, name, &BuiltInToken::name);
    value.clear();
    if (token == kBuiltInTokens.end()) {
        return false;
    }
    const auto base = token->folder ? platform::folderPath(*token->folder) : "";
    if (!base) {
        return token->mayBeEmpty;
    }
    value = *base + token->text;
    return true;
}

bool FileUtils::ResolveToken(const std::string& text, std::string& result) {
    result = TokenResolver().ResolveToken(text);
    return !result.empty();
}

}  // namespace TavikUtils
