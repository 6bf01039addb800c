/*
 * Keeps one process-wide, mutex-guarded set of spellings, to which addSecret adds a secret raw and
 * in two escaped forms and which printable searches before it lets a text through.
 */
#include "host/secrets.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "host/xml.h"

namespace host {
namespace {

struct Secrets {
    std::mutex mutex;
    std::set<std::string> spellings{"Bearer "};  // guarded by mutex
};

Secrets& secrets() {
    static Secrets instance;
    return instance;
}

// Serialisers agree on how to escape "&", "<" and ">" but not on quotes, which therefore stay as they are.
std::string withMarkupEscaped(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        escaped += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    }
    return escaped;
}

std::string asWrittenByHost(const std::string& text) {
    const std::string element = Element("s", text).toString();
    // For "<s>ab</s>" begin is 3 and the last "<" stands at 5, which leaves "ab".
    const size_t begin = element.find('>') + 1;
    return element.substr(begin, element.rfind('<') - begin);
}

}  // namespace

void addSecret(const std::string& secret) {
    // An empty spelling is found in any text, so printable would withhold everything.
    if (!secret.empty()) {
        const std::scoped_lock lock(secrets().mutex);
        // The set drops forms that come out alike.
        secrets().spellings.insert({secret, withMarkupEscaped(secret), asWrittenByHost(secret)});
    }
}

std::string printable(const std::string& text) {
    const std::scoped_lock lock(secrets().mutex);
    const auto isInText = [&](const std::string& spelling) { return text.find(spelling) != std::string::npos; };
    return std::ranges::any_of(secrets().spellings, isInText) ? "[withheld: carries a secret]" : text;
}

}  // namespace host
