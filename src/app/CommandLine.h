#pragma once

#include "platform/Options.h"

#include <iosfwd>
#include <optional>
#include <string>

namespace app {

// What the command line asks for. Every bad flag is refused with one sentence naming it.
class CommandLine {
public:
    static constexpr int kMaxScreenSide = 16384;

    platform::Options options;
    bool checkData = false;
    std::string checkDir;     // empty: the assets folder
    bool assetsNamed = false; // --assets was given
    bool autoplay = false;
    int waves = 0; // cleared waves after which the bot stops; 0: until the bus is destroyed
    int runs = 0;  // runs the bot plays, each to the bus's end; 0: one, stopping when the bus falls
    std::string strategy = "merge"; // how the bot spends gold in a wave: merge, buy or props

    // Reads the arguments (argv[0] is the program). Nothing when the program should go on; otherwise the
    // exit code to end with, after printing the help on `out` (0) or the error on `err` (2).
    std::optional<int> Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
};

} // namespace app
