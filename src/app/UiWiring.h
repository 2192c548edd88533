#pragma once

namespace app {

// Connects the lower layers to the windows: the game-state switch opens and closes them, the level
// manager's wave goes to the top bar, the advert bridge's tip is a toast and a playing advert shows
// its screen.
void WireUi();

} // namespace app
