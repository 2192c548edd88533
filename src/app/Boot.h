#pragma once

#include <string>

namespace app {

// The game's boot, as the program and the tests run it once the engine's components are registered:
// every component type of the game, the upward hooks and the first scene "Scene/Main" built from the
// assets folder. Empty when the scene stands; otherwise the first template it needs that is missing, and
// nothing is built. The program then wires the publisher layer and the windows (WireLogic, WireUi).
std::string BootGame();

} // namespace app
