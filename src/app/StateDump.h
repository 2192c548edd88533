#pragma once

#include <string>

namespace app {

// The observable game state as one JSON object (printed by --dump-state when the run ends).
std::string DumpState();

} // namespace app
