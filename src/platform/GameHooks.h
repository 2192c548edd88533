#pragma once

#include <functional>
#include <string>

namespace platform {

// How the program above the platform plugs into a loop.
struct GameHooks {
    std::function<void()> boot;       // builds the first scene once the engine, store and log exist
    std::function<bool()> bootFailed; // true when the first scene did not load (logged): the run ends, exit 1
    std::function<void()> beforeFrame;  // feeds scripted input for the coming frame
    std::function<bool()> finished;     // true ends the run early (a script is done)
    std::function<void()> shutdown;     // after the last frame and the final flush
    std::function<int()> exitCode;      // the process exit code when the run itself succeeded
    std::function<std::string()> state; // the observable state as JSON text (the browser page reads it)
    std::function<bool()> inRun;        // true while a run is played (the page keeps the screen awake)
};

} // namespace platform
