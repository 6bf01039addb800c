// The panel's localised texts. Filled once during `initialize` and read without a lock afterwards.
// A text that the localisation service does not supply stays empty; there is no English fallback.
#pragma once

#include <array>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include "strings/display_text.h"

namespace RoriZazurOZ {

class DisplayData {
public:
    // Fetches every text. `path` is the dictionary folder, passed on to the service. Always true.
    bool getAllLocalizedStrings(const std::string& path);
    // Fetches, in one request, the texts that are not marked to be asked for alone. Always true.
    bool getLocalizedStrings(const std::string& path);
    // One text: from the batch answer if it is there, else by a request of its own.
    std::string getLocalizedString(const std::string& fullKey, const std::string& path) const;

    const std::string& operator[](DisplayText text) const { return m_texts[static_cast<std::size_t>(text)]; }

private:
    std::array<std::string, kDisplayTextCount> m_texts;
    std::map<std::string, std::string> m_localizedStrings;  // the batch answer, by full key
};

// Replaces the first occurrence of `placeholder`. False when a non-empty placeholder is not in the text.
bool getModifiedLocString(std::string& text, std::string_view placeholder, std::string_view value);

// The context's text with "{0}", "{1}" and so on filled from `values`, in that order.
std::string localized(DisplayText text, std::initializer_list<std::string_view> values = {});

}  // namespace RoriZazurOZ
