#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <utility>

namespace tagsmith {

// The last few values worked out for their keys, the oldest replaced first. Meant to sit in a
// thread_local beside a function that a sheet calls with the same few keys on every label,
// where a map's upkeep would cost more than the short search.
template <typename Key, typename Value, std::size_t Size = 16> class RecentValues {
public:
    // The value for `key`, worked out by `make()` unless it is among the recent ones.
    template <typename Make> const Value& get(const Key& key, Make&& make)
    {
        for (const auto& entry : m_entries) {
            if (entry && entry->first == key)
                return entry->second;
        }
        auto& slot = m_entries[m_next];
        m_next = (m_next + 1) % Size;
        slot.emplace(key, std::forward<Make>(make)());
        return slot->second;
    }

private:
    std::array<std::optional<std::pair<Key, Value>>, Size> m_entries;
    std::size_t m_next = 0;
};

} // namespace tagsmith
