#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <utility>

namespace RoriZazurOZ {

// Values in the order in which the view lists them: by falling time stamp, and the later added first among equals.
template <typename Stamp, typename Value>
class NewestFirst {
public:
    void add(const Stamp& stamp, Value value) {
        m_entries.emplace_hint(m_entries.lower_bound(stamp), stamp, std::move(value));
    }
    void clear() { m_entries.clear(); }

    bool empty() const { return m_entries.empty(); }
    std::size_t size() const { return m_entries.size(); }
    // Pairs of stamp and value.
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    std::multimap<Stamp, Value, std::greater<>> m_entries;
};

}  // namespace RoriZazurOZ
