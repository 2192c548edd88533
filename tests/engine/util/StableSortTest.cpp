/*
 * Sorts small lists with the engine's stable sort and compares them with std::stable_sort or a
 * written-out result.
 */
#include "engine/util/StableSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using Item = std::pair<int, int>; // key, then the place it started at

bool ByKey(const Item& a, const Item& b) {
    return a.first < b.first;
}

// Pairs each key with its index. ByKey ignores the index, so a swapped tie shows up in the
// comparison: keys {3, 1, 3, 1} must give (1, 1), (1, 3), (3, 0), (3, 2).
std::vector<Item> Numbered(const std::vector<int>& keys) {
    std::vector<Item> items;
    for (int i = 0; i < static_cast<int>(keys.size()); ++i)
        items.push_back({keys[static_cast<std::size_t>(i)], i});
    return items;
}

// The same order as std::stable_sort, ties included, on lists of every shape the frame sorts meet.
TEST(StableSort, OrdersLikeTheStandardStableSort) {
    const std::vector<std::vector<int>> cases = {
        {}, {4}, {1, 2, 3, 4}, {4, 3, 2, 1}, {2, 2, 2}, {3, 1, 3, 1, 2, 1, 3}, {0, -5, 7, -5, 0, 7, 0, 1},
    };
    for (const std::vector<int>& keys : cases) {
        std::vector<Item> expected = Numbered(keys);
        std::stable_sort(expected.begin(), expected.end(), ByKey);
        std::vector<Item> sorted = Numbered(keys);
        engine::StableSort(sorted.begin(), sorted.end(), ByKey);
        EXPECT_EQ(sorted, expected) << ::testing::PrintToString(keys);
    }
}

TEST(StableSort, LeavesWhatIsOutsideTheRangeAlone) {
    std::vector<int> values = {9, 5, 3, 4, 1, 0};
    // The 9 in front and the 0 at the end would both move if the sort touched them, since they are
    // the largest and smallest values.
    engine::StableSort(values.begin() + 1, values.end() - 1, [](int a, int b) { return a < b; });
    EXPECT_EQ(values, (std::vector<int>{9, 1, 3, 4, 5, 0}));
}

} // namespace
