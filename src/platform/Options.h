#pragma once

#include "engine/input/Input.h"

#include <cstdint>
#include <string>

namespace platform {

// What the command line chose.
struct Options {
    bool headless = false;
    int frames = -1; // stop after this many frames; -1 runs until the window closes
    std::uint64_t seed = 1;
    std::string dataDir; // empty: $XDG_DATA_HOME/lanefire or ~/.local/share/lanefire
    std::string assetsDir;
    std::string script; // scripted input file
    bool dumpState = false;
    std::string screenshot; // write the last rendered frame here
    bool showcase = false;
    // The window loop draws as fast as it can: no sleep, no vertical sync.
    bool uncapped = false;
    std::string ads = "ready"; // rewarded-advert behaviour: ready, never, fail
    double clockOffset =
        0.0; // seconds the game's clock runs ahead of the system clock (behind when negative)
    int width = 540;
    int height = 960;
    // The share of each side of the screen the 3D scene draws at (--render-scale); the interface
    // always draws at full resolution.
    float renderScale = 1.0f;
    // Insets to keep the controls out of, as a notched phone would have them (--safe-area).
    engine::SafeInsets safeArea;
};

} // namespace platform
