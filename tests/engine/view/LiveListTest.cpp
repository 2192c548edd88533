#include "engine/view/LiveList.h"

#include "engine/util/AllocationCount.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Item {
    char name;
    engine::LiveSlot slot;
};
using Items = engine::LiveList<Item>;

std::string Names() {
    std::string names;
    for (const Item* item : Items::All()) names += item->name;
    return names;
}

// Leaving is a hole closed later; what the list shows keeps the order of joining, without holes.
TEST(LiveList, LeavingKeepsTheOrderOfTheRest) {
    std::vector<Item> items;
    for (char c = 'a'; c <= 'h'; ++c) items.push_back({c, {}});
    for (Item& item : items) Items::Add(&item, item.slot);
    EXPECT_EQ(Names(), "abcdefgh");

    const struct {
        std::string leave, join, shown;
    } steps[] = {
        {"c", "", "abdefgh"}, {"a", "c", "bdefghc"}, // joins again at the end
        {"bdef", "", "ghc"},                         // more than half holes, shown without them
        {"g", "a", "hca"},                           // joining after holes keeps the order
        {"x", "", "hca"},                            // one not in the list: nothing changes
        {"", "h", "hca"},                            // joining twice: listed once
        {"hca", "", ""},      {"", "fedcbah", "fedcbah"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.leave + " / " + step.join);
        for (const char c : step.leave)
            if (c != 'x') Items::Remove(items[static_cast<std::size_t>(c - 'a')].slot);
        for (const char c : step.join) {
            Item& item = items[static_cast<std::size_t>(c - 'a')];
            Items::Add(&item, item.slot);
        }
        EXPECT_EQ(Names(), step.shown);
    }
    for (Item& item : items) Items::Remove(item.slot);
    EXPECT_TRUE(Items::All().empty());
}

// Many leave and join without a look at the list (a headless run never draws): once warm, the list
// neither grows nor allocates.
TEST(LiveList, HolesDoNotPileUpWithoutALook) {
    std::vector<Item> items(100, Item{'i', {}});
    for (Item& item : items) Items::Add(&item, item.slot);
    const auto churn = [&](int rounds) {
        for (int round = 0; round < rounds; ++round)
            for (std::size_t k = 0; k < items.size(); k += 2) {
                Items::Remove(items[k].slot);
                Items::Add(&items[k], items[k].slot);
            }
    };
    churn(10);
    const std::uint64_t before = engine::AllocationCount();
    churn(1000);
    EXPECT_EQ(engine::AllocationCount() - before, 0u);
    EXPECT_EQ(Items::All().size(), items.size());
    for (Item& item : items) Items::Remove(item.slot);
    EXPECT_TRUE(Items::All().empty());
}

} // namespace
