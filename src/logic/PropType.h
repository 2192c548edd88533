/*
 * Defines the props, whose values also index GameInfo::propUseCount, so they must stay 0, 1, 2
 * without gaps.
 */
#pragma once

#include "core/EnumNames.h"

#include <array>
#include <string_view>

// The three timed props of a run.
enum class PropType {
    SlowDown = 0,
    Invincible = 1,
    Missile = 2,
};

template <>
struct EnumNames<PropType> {
    static constexpr std::string_view typeName = "PropType";
    static constexpr std::array<std::string_view, 3> names = {"SlowDown", "Invincible", "Missile"};
};
