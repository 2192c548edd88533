#pragma once

#include "platform/Options.h"

namespace app {

// Every component type of the game, so templates can name them.
void RegisterGameComponents();

// The calls the lower folders make upward, installed before the first scene loads: the boot's steps
// and their fixed order, and the flight of the currency's rewards.
void WireGame();

// The publisher layer as the command line sets it up: analytics to the data directory, and the advert
// provider's behaviour (--ads). Needs the first scene, where the provider lives.
void WireLogic(const platform::Options& options);

// The windows as the lower folders reach them: the game-state switch opens and closes them, the wave
// display, the advert tips and the advert screen. Needs the first scene, where the UI root lives.
void WireUi();

} // namespace app
