#pragma once

#include <string>

// The step of the first run's tutorial; None once it is over or when it never started.
enum class TutorialType {
    SelectLine1 = 0,   // tap lane 0
    MergeSoldier1 = 1, // tap lane 1
    SelectLine2 = 2,   // tap lane 1
    MergeSoldier2 = 3, // tap lane 2
    BuySoldier = 4,    // tap the gold add-soldier button
    None = 5,
};

// The value's name; a value outside the enum gives its number.
std::string Name(TutorialType type);
