#pragma once
#include <string>

// Whether a lane of the bus is open.
enum class UnlockState { Lock = 0, Forever = 1 };

// The value's name; a value outside the enum gives its number.
std::string Name(UnlockState state);
