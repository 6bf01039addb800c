#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

#include "host/host.h"

namespace host {

// Prints what a user of the panel would see, one aligned line for each thing, with secrets withheld. It reads the
// host's journals when asked, so that the order of the lines does not depend on the module's threads. One thread.
class Screen {
public:
    Screen(const Host& host, std::ostream& out) : m_host(host), m_out(out) {}

    void heading(std::string_view title);
    // `place` says where the text is seen, or who acts.
    void line(std::string_view place, const std::string& text);

    // Prints the timeline entries, requests and toasts that are new, and the header and badge if they have changed.
    void refresh();

private:
    const Host& m_host;
    std::ostream& m_out;
    bool m_bBlank = true;
    size_t m_entriesShown = 0;
    size_t m_requestsShown = 0;
    size_t m_toastsShown = 0;
    std::string m_header;
    Badge m_badge;
};

// The words of a piece of the view's HTML.
std::string plainText(std::string_view html);

}  // namespace host
