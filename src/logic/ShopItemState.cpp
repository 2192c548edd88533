/*
 * Gives a shop item state its text name, or its number when the value is unknown.
 */
#include "logic/ShopItemState.h"

std::string Name(ShopItemState state) {
    switch (state) {
    case ShopItemState::Lock:
        return "Lock";
    case ShopItemState::UnLock:
        return "UnLock";
    case ShopItemState::Use:
        return "Use";
    }
    return std::to_string(static_cast<int>(state));
}
