#pragma once

#include "core/EnumNames.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The what a task counts (a table column; cells hold the member name in any letter case).
enum class TaskType : std::int32_t {
    Nothing,
    SignInDay,
    GradeNum,
    BestScore,
    GameTimes,
    ReliveTimes,
};

template <>
struct EnumNames<TaskType> {
    static constexpr std::string_view typeName = "TaskType";
    static constexpr std::array<std::string_view, 6> names = {"Nothing",   "SignInDay", "GradeNum",
                                                              "BestScore", "GameTimes", "ReliveTimes"};
};
