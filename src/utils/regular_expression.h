// Regular expressions in Perl syntax.
#pragma once

#include <string>

namespace StringUtils {

// Whether `pattern` matches anywhere in `text`. False for an invalid pattern.
bool MatchRegularExpression(const std::string& pattern, const std::string& text, bool caseSensitive);

// Replaces every match by `format`, in which $& is the match and $1 its first group. Empty for an invalid pattern.
std::string ReplaceRegularExpression(const std::string& pattern, const std::string& text, const std::string& format,
                                     bool caseSensitive);

}  // namespace StringUtils
