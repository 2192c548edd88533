#pragma once

#include <iterator>
#include <utility>

namespace engine {

// Sorts [first, last) in place keeping equal elements in their order, without allocating (std::stable_sort
// takes its buffer from the heap). An insertion sort, for the short lists sorted every frame.
template <class It, class Less>
void StableSort(It first, It last, Less less) {
    if (first == last) return;
    for (It i = std::next(first); i != last; ++i) {
        auto item = std::move(*i);
        It j = i;
        for (; j != first && less(item, *std::prev(j)); --j) *j = std::move(*std::prev(j));
        *j = std::move(item);
    }
}

} // namespace engine
