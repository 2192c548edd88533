/*
 * Numbers the bus messages without gaps from 1 to 29 and gives their names in the same order, so
 * that both a name and a payload shape can be found by subtracting the first value. A new message
 * needs an enumerator, a name here and a row in the kShapes table of SendShape.cpp, all at the
 * same position.
 */
#pragma once

#include "core/EnumNames.h"

#include <array>
#include <string_view>

// The messages of the bus.
enum class SendType {
    // The lowest value has to agree with EnumNames::first below, which is subtracted to get a
    // position in the shape table.
    TimeUpdate = 1,
    LoadingProgress = 2,
    SignChange = 3,
    GradeChange = 4,
    ExpChange = 5,
    GoldChange = 6,
    DiamondChange = 7,
    ScoreChange = 8,
    RoleChange = 9,
    SignDayChange = 10,
    TryUnLockItem = 11,
    UnLockItemSuccess = 12,
    UseItemChange = 13,
    TaskComplete = 14,
    TaskValueChange = 15,
    LangChange = 16,
    RefreshSecondTime = 17,
    StartBattle = 18,
    UseProp = 19,
    LaunchMissile = 20,
    Relive = 21,
    BuildUnlock = 22,
    CameraToLastLockBuild = 23,
    CameraClosestChange = 24,
    AddSoldier = 25,
    CheckCanAdd = 26,
    SpawnZombie = 27,
    CarMoveProgress = 28,
    // Highest value: 29 minus the first value 1 is position 28, the last of 29 entries. A message
    // appended after it takes 30 and makes the names array one longer.
    CheckTutorial = 29,
};

// The shape table takes its starting value and expected length from this specialization, so a
// change here can stop SendShape.cpp from compiling.
template <>
struct EnumNames<SendType> {
    static constexpr std::string_view typeName = "SendType";
    static constexpr int first = 1;
    // Position i names the value first + i, so "GoldChange" at position 5 belongs to 6. The
    // assertion in SendShape.cpp compares the number of names with the number of rows but not
    // their order; keep the order by hand when inserting or moving a message.
    static constexpr std::array<std::string_view, 29> names = {"TimeUpdate",
                                                               "LoadingProgress",
                                                               "SignChange",
                                                               "GradeChange",
                                                               "ExpChange",
                                                               "GoldChange",
                                                               "DiamondChange",
                                                               "ScoreChange",
                                                               "RoleChange",
                                                               "SignDayChange",
                                                               "TryUnLockItem",
                                                               "UnLockItemSuccess",
                                                               "UseItemChange",
                                                               "TaskComplete",
                                                               "TaskValueChange",
                                                               "LangChange",
                                                               "RefreshSecondTime",
                                                               "StartBattle",
                                                               "UseProp",
                                                               "LaunchMissile",
                                                               "Relive",
                                                               "BuildUnlock",
                                                               "CameraToLastLockBuild",
                                                               "CameraClosestChange",
                                                               "AddSoldier",
                                                               "CheckCanAdd",
                                                               "SpawnZombie",
                                                               "CarMoveProgress",
                                                               "CheckTutorial"};
};
