#pragma once

#include <string>

// Where a shop item stands for the player.
enum class ShopItemState {
    Lock = 0,
    UnLock = 1,
    Use = 2, // unlocked and the item in use
};

// The value's name; a value outside the enum gives its number.
std::string Name(ShopItemState state);
