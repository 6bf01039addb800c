#pragma once

#include <algorithm>
#include <chrono>
#include <concepts>
#include <condition_variable>
#include <functional>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "host/secrets.h"

namespace host {

// How long any wait of the host lasts before it throws. It only keeps a broken run from hanging.
inline constexpr std::chrono::seconds kWaitLimit{60};

// Something that was expected of the module did not happen. In a test this fails the test and ends it.
struct Missing : std::runtime_error {
    explicit Missing(const std::string& what) : std::runtime_error("did not happen: " + printable(what)) {}
};

// Selects entries: all of them, those that a predicate accepts, or those whose `matches` accepts a key.
template <typename Entry>
struct Filter {
    Filter() = default;
    Filter(const char* key) : Filter(std::string(key)) {}
    Filter(const std::string& key)
        : accepts([key](const Entry& entry) { return entry.matches(key); }), description(" \"" + key + '"') {}
    template <std::predicate<const Entry&> Predicate>
    Filter(Predicate predicate) : accepts(std::move(predicate)), description(" that meets the condition") {}

    std::function<bool(const Entry&)> accepts = [](const Entry&) { return true; };
    std::string description;
};

// What one party has seen, in order of arrival. Thread-safe; hands out copies. A filter runs under the journal's lock.
template <typename Entry>
class Journal {
public:
    explicit Journal(std::string entryName) : m_entryName(std::move(entryName)) {}

    std::vector<Entry> all(const Filter<Entry>& filter = {}) const { return waitForCount(0, filter); }
    size_t count(const Filter<Entry>& filter = {}) const { return all(filter).size(); }
    bool has(const Filter<Entry>& filter = {}) const { return count(filter) > 0; }

    // The newest match. Does not wait; throws Missing without one.
    Entry last(const Filter<Entry>& filter = {}) const {
        std::vector<Entry> found = all(filter);
        if (found.empty()) {
            throw Missing(m_entryName + filter.description);
        }
        return std::move(found.back());
    }

    // The oldest match, be it past or still to come. Throws Missing after kWaitLimit.
    Entry waitFor(const Filter<Entry>& filter = {}) const { return waitForCount(1, filter).front(); }

    // All matches, once there are at least `wanted`. Throws Missing after kWaitLimit.
    std::vector<Entry> waitForCount(size_t wanted, const Filter<Entry>& filter = {}) const {
        std::vector<Entry> found;
        size_t scanned = 0;  // counted from the first entry ever added
        std::unique_lock lock(m_mutex);
        const auto hasEnough = [&] {
            const auto unseen = m_entries.begin() + static_cast<ptrdiff_t>(std::max(scanned, m_cleared) - m_cleared);
            std::copy_if(unseen, m_entries.end(), std::back_inserter(found), std::cref(filter.accepts));
            scanned = m_cleared + m_entries.size();
            return found.size() >= wanted;
        };
        if (!m_grown.wait_for(lock, kWaitLimit, hasEnough)) {
            throw Missing(m_entryName + filter.description + " (saw " + std::to_string(found.size()) + " of " +
                          std::to_string(wanted) + ")");
        }
        return found;
    }

    // The newest entry that `which` selects, once `wanted` accepts it: for a state of which each entry reports the
    // whole, such as a header, or an item's latest state. Throws Missing after kWaitLimit.
    Entry waitForLast(const Filter<Entry>& which, const Filter<Entry>& wanted) const {
        std::unique_lock lock(m_mutex);
        const auto newest = [&] { return std::ranges::find_if(m_entries.rbegin(), m_entries.rend(), which.accepts); };
        if (!m_grown.wait_for(lock, kWaitLimit, [&] {
                const auto found = newest();
                return found != m_entries.rend() && wanted.accepts(*found);
            })) {
            throw Missing("the newest " + m_entryName + which.description + " as one" + wanted.description);
        }
        return *newest();
    }
    Entry waitForLast(const Filter<Entry>& wanted) const { return waitForLast({}, wanted); }
    // The same for an entry equal to `wanted`.
    Entry waitForLast(const Entry& wanted) const requires std::equality_comparable<Entry> {
        return waitForLast({}, Filter<Entry>([&wanted](const Entry& entry) { return entry == wanted; }));
    }

    // One field of every match: `view.timeline.each(&ViewItem::id)`.
    template <typename Field>
    std::vector<Field> each(Field Entry::*field, const Filter<Entry>& filter = {}) const {
        std::vector<Field> values;
        for (Entry& entry : all(filter)) {
            values.push_back(std::move(entry.*field));
        }
        return values;
    }

    void add(Entry entry) {
        const std::scoped_lock lock(m_mutex);
        if (m_listener) {
            m_listener(entry);
        }
        m_entries.push_back(std::move(entry));
        m_grown.notify_all();
    }

    void clear() {
        const std::scoped_lock lock(m_mutex);
        m_cleared += m_entries.size();
        m_entries.clear();
    }

    // Shows `listener` each later entry as it arrives, under the journal's lock.
    void setListener(std::function<void(const Entry&)> listener) {
        const std::scoped_lock lock(m_mutex);
        m_listener = std::move(listener);
    }

private:
    const std::string m_entryName;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_grown;
    std::vector<Entry> m_entries;                  // guarded by m_mutex
    size_t m_cleared = 0;                          // guarded by m_mutex
    std::function<void(const Entry&)> m_listener;  // guarded by m_mutex
};

}  // namespace host
