#pragma once

#include "core/EnumNames.h"

#include <array>
#include <string_view>

// The step of the first run's tutorial; None once it is over or when it never started.
enum class TutorialType {
    SelectLine1 = 0,   // tap lane 0
    MergeSoldier1 = 1, // tap lane 1
    SelectLine2 = 2,   // tap lane 1
    MergeSoldier2 = 3, // tap lane 2
    BuySoldier = 4,    // tap the gold add-soldier button
    None = 5,
};

template <>
struct EnumNames<TutorialType> {
    static constexpr std::string_view typeName = "TutorialType";
    static constexpr std::array<std::string_view, 6> names = {"SelectLine1",   "MergeSoldier1", "SelectLine2",
                                                              "MergeSoldier2", "BuySoldier",    "None"};
};
