#include "host/program/screen.h"

#include <algorithm>
#include <iomanip>
#include <iterator>
#include <syncstream>
#include <utility>
#include <vector>

#include "host/secrets.h"

namespace host {
namespace {

constexpr int kPlaceWidth = 10;

constexpr std::pair<std::string_view, char> kEntities[] = {
    {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&#39;", '\''}, {"&nbsp;", ' '},
};

template <typename Entry>
std::vector<Entry> takeNew(const Journal<Entry>& journal, size_t& taken) {
    const std::vector<Entry> entries = journal.all();
    return {entries.begin() + static_cast<ptrdiff_t>(std::exchange(taken, entries.size())), entries.end()};
}

std::string describe(const ViewItem& entry) {
    const std::string comment = entry.xml.text("payload/comment");
    return plainText(comment.empty() ? entry.html : entry.html + ": " + comment) + " (" + entry.timeString + ')';
}

}  // namespace

void Screen::heading(std::string_view title) {
    std::osyncstream(m_out) << (std::exchange(m_bBlank, false) ? "" : "\n") << title << '\n' << std::flush;
}

void Screen::line(std::string_view place, const std::string& text) {
    std::osyncstream(m_out) << "  " << std::left << std::setw(kPlaceWidth) << place << printable(text) << '\n'
                            << std::flush;
}

void Screen::refresh() {
    for (const ViewItem& entry : takeNew(m_host.view.timeline, m_entriesShown)) {
        line("timeline", describe(entry));
    }
    for (const ViewItem& request : takeNew(m_host.view.requests, m_requestsShown)) {
        line("request", plainText(request.html));
    }
    for (const Toast& toast : takeNew(m_host.tray.toasts, m_toastsShown)) {
        line("toast", toast.message);
    }

    const std::string header = m_host.view.header().text;
    const Badge badge = m_host.dock.badge();
    if (header != m_header || badge != m_badge) {
        line("header", (header.empty() ? "(empty)" : header) + ", dock badge " +
                           (badge.shown ? std::to_string(badge.count) : "hidden"));
        m_header = header;
        m_badge = badge;
    }
}

std::string plainText(std::string_view html) {
    std::string text;
    while (!html.empty()) {
        const auto* entity =
            std::ranges::find_if(kEntities, [&](const auto& row) { return html.starts_with(row.first); });
        if (entity != std::end(kEntities)) {
            text += entity->second;
            html.remove_prefix(entity->first.size());
        } else if (html.front() == '<') {
            html.remove_prefix(std::min(html.find('>'), html.size() - 1) + 1);
        } else {
            text += html.front();
            html.remove_prefix(1);
        }
    }
    return text;
}

}  // namespace host
