#pragma once

#include <string>

// The three timed props of a run.
enum class PropType {
    SlowDown = 0,
    Invincible = 1,
    Missile = 2,
};

// The value's name; a value outside the enum gives its number.
std::string Name(PropType type);
