#pragma once
#include <string>

// Whether a lane of the bus is open.
enum class UnlockState {
    Lock = 0,    // closed until the first soldier of its number comes (lanes 3 and up start so)
    Forever = 1, // open; lanes 0 to 2 always are
};

// The value's name; a value outside the enum gives its number.
std::string Name(UnlockState state);
