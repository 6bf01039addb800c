#include "utils/regular_expression.h"

#include <stdexcept>

#include <boost/regex.hpp>

namespace StringUtils {
namespace {

// Boost throws a std::runtime_error both for a bad pattern and for a search that grows too complex.
boost::regex Compile(const std::string& pattern, bool caseSensitive) {
    return boost::regex(pattern, caseSensitive ? boost::regex::perl : boost::regex::perl | boost::regex::icase);
}

}  // namespace

bool MatchRegularExpression(const std::string& pattern, const std::string& text, bool caseSensitive) {
    try {
        return boost::regex_search(text, Compile(pattern, caseSensitive));
    } catch (const std::runtime_error&) {
        return false;
    }
}

std::string ReplaceRegularExpression(const std::string& pattern, const std::string& text, const std::string& format,
                                     bool caseSensitive) {
    try {
        return boost::regex_replace(text, Compile(pattern, caseSensitive), format);
    } catch (const std::runtime_error&) {
        return {};
    }
}

}  // namespace StringUtils
