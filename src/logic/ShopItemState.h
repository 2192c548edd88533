#pragma once

#include "core/EnumNames.h"

#include <array>
#include <string_view>

// Where a shop item stands for the player.
enum class ShopItemState {
    Lock = 0,
    UnLock = 1,
    Use = 2, // unlocked and the item in use
};

template <>
struct EnumNames<ShopItemState> {
    static constexpr std::string_view typeName = "ShopItemState";
    static constexpr std::array<std::string_view, 3> names = {"Lock", "UnLock", "Use"};
};
