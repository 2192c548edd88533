#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A list of listeners a UI element calls (button clicks, pointer-event entries). Adding or removing
// listeners from inside a listener is safe: added ones are first called on the next Invoke.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // The id removes this listener again.
    int AddListener(Listener listener) {
        // While invoking, the running list must not reallocate under the listener being called.
        (m_invoking > 0 ? m_added : m_listeners).push_back({++m_nextId, std::move(listener)});
        return m_nextId;
    }
    void RemoveListener(int id) {
        for (auto* list : {&m_listeners, &m_added})
            for (auto& entry : *list)
                if (entry.id == id) Drop(entry);
    }
    void RemoveAllListeners() {
        for (auto* list : {&m_listeners, &m_added})
            for (auto& entry : *list) Drop(entry);
    }
    int ListenerCount() const {
        int n = 0;
        for (const auto* list : {&m_listeners, &m_added})
            for (const auto& entry : *list) n += entry.id != 0 ? 1 : 0;
        return n;
    }

    void Invoke(Args... args) {
        ++m_invoking;
        for (std::size_t i = 0; i < m_listeners.size(); ++i)
            if (m_listeners[i].id != 0) m_listeners[i].fn(args...);
        if (--m_invoking > 0) return;
        for (auto& entry : m_added) m_listeners.push_back(std::move(entry));
        m_added.clear();
        if (m_holes) Compact();
    }

private:
    struct Entry {
        int id; // 0 once removed
        Listener fn;
    };

    // A removed listener keeps its callable until no Invoke runs: it may be the one executing.
    void Drop(Entry& entry) {
        if (entry.id == 0) return;
        entry.id = 0;
        m_holes = true;
        if (m_invoking == 0) Compact();
    }
    void Compact() {
        std::erase_if(m_listeners, [](const Entry& e) { return e.id == 0; });
        std::erase_if(m_added, [](const Entry& e) { return e.id == 0; });
        m_holes = false;
    }

    std::vector<Entry> m_listeners;
    std::vector<Entry> m_added;
    int m_nextId = 0;
    int m_invoking = 0;
    bool m_holes = false;
};

} // namespace engine
