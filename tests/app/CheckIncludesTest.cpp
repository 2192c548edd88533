/*
 * Runs scripts/check-includes as a separate process on small source trees and compares its exit
 * code and output with what the layer table allows. Check writes the table and the sources into a
 * temporary folder, starts the script there through a shell and returns an Outcome. The tests tell
 * three exit codes apart: 0 for a tree that passes, 1 for a source that breaks the table, 2 for a
 * table that cannot be used.
 */
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A folder's right side names its direct bases, and what those stand on counts too: units lists
// just logic, yet may include core and engine. units and camera share a base without naming each
// other, which makes them the sideways pair.
const char* const kLayers = "# Folders\n\n```layers\n"
                            "engine:\n"
                            "core: engine\n"
                            "refdata: core\n"
                            "logic: refdata\n"
                            "units: logic\n"
                            "camera: logic\n"
                            "app: units camera\n"
                            "```\n";

struct Outcome {
    // Stays -1 when the script was ended by a signal rather than by exiting, so no expected code
    // matches by accident.
    int code = -1;
    std::string out;
};

// The check on a tree of its own: src/README.md holds `layers`, `files` the sources (path, text).
Outcome Check(const std::string& layers, const std::vector<std::pair<std::string, std::string>>& files) {
    test::TempDir dir;
    dir.WriteFile("src/README.md", layers);
    for (const auto& [path, text] : files) dir.WriteFile(path, text);
    // popen reads stdout alone; 2>&1 brings error messages into the same text.
    const std::string command =
        std::string(LANEFIRE_SOURCE_DIR) + "/scripts/check-includes " + dir.Path().string() + " 2>&1";
    Outcome run;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) run.out += buffer;
    // pclose waits for the shell and gives a wait status, not the exit code, hence the macros on
    // the next line.
    const int status = pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Angle-bracket includes and names without a folder pass, and a file under tests/ may include app
// although it sits in a folder named core.
TEST(AppCheckIncludes, AcceptsIncludesOfTheOwnFolderAndOfEveryFolderBelow) {
    const Outcome run =
        Check(kLayers, {{"src/units/A.cpp", "#include \"units/A.h\"\n#include \"logic/L.h\"\n"
                                            "#include \"core/C.h\"\n#include \"engine/x/E.h\"\n"
                                            "#include <vector>\n#include \"Local.h\"\n"},
                        {"src/app/M.cpp", "#include \"units/A.h\"\n#include \"camera/C.h\"\n"},
                        {"tests/core/T.cpp", "#include \"app/M.h\"\n"}});
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_EQ(run.out, "");
}

TEST(AppCheckIncludes, NamesEachIncludeThatPointsUpOrSideways) {
    struct Case {
        const char* file;
        const char* text;
        const char* line; // expected in the output
    };
    // The reported number is the line of the include itself: in the first case an allowed include
    // and a blank line come before it, so it is 3. The second case has blanks around the # and
    // must still be recognised.
    const Case cases[] = {
        {"src/core/Launch.cpp", "#include \"core/Launch.h\"\n\n#include \"logic/LevelMgr.h\"\n",
         "src/core/Launch.cpp:3: core includes logic"},
        {"src/refdata/R.h", "#pragma once\n  #  include \"app/Composition.h\"\n",
         "src/refdata/R.h:2: refdata includes app"},
        {"src/units/U.cpp", "#include \"camera/CameraController.h\"\n",
         "src/units/U.cpp:1: units includes camera"},
        {"src/engine/x/E.cpp", "#include \"core/Singleton.h\"\n",
         "src/engine/x/E.cpp:1: engine includes core"},
        {"src/battle/B.cpp", "#include \"core/Singleton.h\"\n",
         "src/battle/B.cpp:1: folder battle is not in the layers block"},
    };
    for (const Case& c : cases) {
        const Outcome run = Check(kLayers, {{c.file, c.text}});
        EXPECT_EQ(run.code, 1) << c.file;
        EXPECT_NE(run.out.find(c.line), std::string::npos) << run.out;
    }
}

TEST(AppCheckIncludes, ABrokenTableIsRefusedRatherThanTrusted) {
    struct Case {
        std::string layers;
        const char* message;
    };
    const Case cases[] = {
        {"no block here\n", "no ```layers block"},
        {"```layers\ncore engine\n```\n", "README.md:2: not \"folder: folders below\""},
        {"```layers\ncore: engin\n```\n", "core stands on engin, which is not in the table"},
    };
    for (const Case& c : cases) {
        // The one source includes its own folder, so the refusal can come from the table alone.
        const Outcome run = Check(c.layers, {{"src/core/A.cpp", "#include \"core/A.h\"\n"}});
        EXPECT_EQ(run.code, 2) << c.layers;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
    }
}

} // namespace
