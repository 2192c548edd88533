#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <utility>
#include <vector>

// The records of one table by key, enumerated in the order their keys were first loaded (file order).
template <class TKey, class TValue>
class RefCache {
public:
    struct Entry {
        TKey key;
        std::unique_ptr<const TValue> record;
    };

    const TValue* Find(const TKey& key) const {
        const auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : m_entries[it->second].record.get();
    }

    // A key already present keeps its place and takes the new record.
    void Set(const TKey& key, std::unique_ptr<const TValue> record) {
        const auto [it, added] = m_index.emplace(key, m_entries.size());
        if (added)
            m_entries.push_back({key, std::move(record)});
        else
            m_entries[it->second].record = std::move(record);
    }

    int Count() const { return static_cast<int>(m_entries.size()); }
    bool Empty() const { return m_entries.empty(); }
    typename std::vector<Entry>::const_iterator begin() const { return m_entries.begin(); }
    typename std::vector<Entry>::const_iterator end() const { return m_entries.end(); }

    // Nothing in the game reloads a table; tests and the data checker start from an empty cache.
    void Clear() {
        m_entries.clear();
        m_index.clear();
    }

private:
    std::vector<Entry> m_entries;
    std::map<TKey, std::size_t> m_index;
};
