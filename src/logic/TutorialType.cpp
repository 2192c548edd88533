/*
 * Gives the name of a tutorial step as text.
 */
#include "logic/TutorialType.h"

std::string Name(TutorialType type) {
    switch (type) {
    case TutorialType::SelectLine1:
        return "SelectLine1";
    case TutorialType::MergeSoldier1:
        return "MergeSoldier1";
    case TutorialType::SelectLine2:
        return "SelectLine2";
    case TutorialType::MergeSoldier2:
        return "MergeSoldier2";
    case TutorialType::BuySoldier:
        return "BuySoldier";
    case TutorialType::None:
        return "None";
    }
    // Reached only by a value outside the enumerators, such as a cast 7, which is written as "7".
    return std::to_string(static_cast<int>(type));
}
