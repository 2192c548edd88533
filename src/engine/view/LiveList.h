#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// Where an item stands in its LiveList, kept by the item so that leaving needs no search. A copy
// stands nowhere: the copied item has not joined.
class LiveSlot {
public:
    LiveSlot() = default;
    LiveSlot(const LiveSlot&) {}
    LiveSlot& operator=(const LiveSlot&) { return *this; }

private:
    template <class T>
    friend class LiveList;
    static constexpr std::size_t kNone = ~std::size_t{0};
    std::size_t m_index = kNone;
};

// The enabled instances of one component type, in the order they were enabled, so the renderer and
// queries such as the main camera need no walk over the scene. Leaving leaves a hole, closed (keeping the
// order) at the next look or once holes are half the list: no one may leave while All is walked.
template <class T>
class LiveList {
public:
    static const std::vector<T*>& All() {
        Data& d = State();
        if (d.holes > 0) d.Compact();
        return d.items;
    }
    static void Add(T* item, LiveSlot& slot) {
        Data& d = State();
        if (slot.m_index != LiveSlot::kNone) return;
        if (d.holes * 2 > d.items.size()) d.Compact();
        slot.m_index = d.items.size();
        d.items.push_back(item);
        d.slots.push_back(&slot);
    }
    static void Remove(LiveSlot& slot) {
        if (slot.m_index == LiveSlot::kNone) return;
        Data& d = State();
        d.items[slot.m_index] = nullptr;
        d.slots[slot.m_index] = nullptr;
        slot.m_index = LiveSlot::kNone;
        ++d.holes;
    }

private:
    struct Data {
        std::vector<T*> items;
        std::vector<LiveSlot*> slots; // of each item
        std::size_t holes = 0;

        void Compact() {
            std::size_t kept = 0;
            for (std::size_t k = 0; k < items.size(); ++k) {
                if (!items[k]) continue;
                items[kept] = items[k];
                slots[kept] = slots[k];
                slots[kept]->m_index = kept;
                ++kept;
            }
            items.resize(kept);
            slots.resize(kept);
            holes = 0;
        }
    };
    static Data& State() {
        static Data data;
        return data;
    }
};

} // namespace engine
