/*
 * Turns a lane's open state into text for display or logs.
 */
#include "battle/UnlockState.h"

std::string Name(UnlockState state) {
    switch (state) {
    case UnlockState::Lock:
        return "Lock";
    case UnlockState::Forever:
        return "Forever";
    }
    return std::to_string(static_cast<int>(state));
}
