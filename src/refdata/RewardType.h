#pragma once

#include "core/EnumNames.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The what a sign-in day pays (a table column; cells hold the member name in any letter case).
enum class RewardType : std::int32_t {
    Coin,
    Item,
};

template <>
struct EnumNames<RewardType> {
    static constexpr std::string_view typeName = "RewardType";
    static constexpr std::array<std::string_view, 2> names = {"Coin", "Item"};
};
