#pragma once

#include "core/EnumNames.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The how a shop item is unlocked (a table column; cells hold the member name in any letter case).
enum class UnLockType : std::int32_t {
    None,
    Gold,
    Task,
};

template <>
struct EnumNames<UnLockType> {
    static constexpr std::string_view typeName = "UnLockType";
    static constexpr std::array<std::string_view, 3> names = {"None", "Gold", "Task"};
};
