// Bad input at the front door: absurd flag values, scripts of garbage, resource folders with broken or
// missing pieces. Each is refused with a clear message and its documented exit code, and the data folder
// (a real save) is left byte for byte as it was.
#include "support/FileBytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Binary mode and the string's own length put the exact bytes on disk, NULs included, which the
// garbage scripts and the broken Stage.json rely on. An existing file is replaced.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Every file below `dir` with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    // Keys are paths relative to `dir`, so comparing two snapshots with == catches a file that was
    // added, removed, renamed or changed by one byte. Folders themselves are not recorded, so a
    // new empty folder would not show.
    std::map<std::string, std::string> files;
    // With the error code a folder that cannot be opened gives an empty map instead of an
    // exception, so a run that deleted its data folder fails the comparison rather than breaking
    // off the test.
    std::error_code ec;
    for (const auto& item : fs::recursive_directory_iterator(dir, ec))
        if (item.is_regular_file())
            files[fs::relative(item.path(), dir).string()] = test::ReadFile(item.path());
    return files;
}

// Leaves the first half of the file, rounded down: 9 bytes become 4. The text is read in full
// before WriteFile opens the same path, because that opening empties it.
void Truncate(const fs::path& file) {
    const std::string text = test::ReadFile(file);
    WriteFile(file, text.substr(0, text.size() / 2));
}

// The table fills this by position, so the order of the fields matters. The last two have defaults
// and may be left out; a row that only breaks resources passes {} for the script to reach the last
// field.
struct Case {
    const char* name;
    // The arguments after the program's name; "{script}" and "{assets}" stand for the case's script file
    // and its resource folder, "{data}" for the data folder.
    std::vector<std::string> args;
    // In the table 2 goes with refused arguments and scripts, 1 with a resource folder that exists
    // but has broken contents. Run gives 127 when the program could not be started and -1 when a
    // signal ended it, so neither can pass for a refusal.
    int code;
    // A part of the first line on stderr.
    std::string message;
    // Written to script.txt for every case, even when empty, so "{script}" always names an
    // existing file. AssetsAFile uses that to pass a file where a folder is wanted.
    std::string script = {};
    // Breaks the copy of the shipped resources at the given root.
    std::function<void(const fs::path&)> breakAssets = {};
};

// GoogleTest finds this through the namespace of Case, so the two must stay together. A failing
// case is then shown by its name instead of as a dump of the struct's bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// The costly part, one real save, is made once for the suite and then only copied from. GoogleTest
// builds a new fixture object for each case, so `dir` starts fresh every time and no case sees
// what another left.
class ScenariosFrontDoor : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() {
        saved = new test::TempDir;
        // A real save: a first launch played a little.
        const std::string command = "'" LANEFIRE_BINARY "' --headless --frames 30 --data-dir '" +
                                    saved->File("data") + "' > /dev/null 2>&1";
        // Goes through the shell, hence the quotes around the paths. The launch has to exit with 0
        // before its save is used as the starting point of the cases.
        ASSERT_EQ(std::system(command.c_str()), 0);
        // Without this check a launch that saved nothing would leave the cases comparing folders
        // that hold no save, and "unchanged" would prove little.
        ASSERT_TRUE(fs::exists(saved->File("data/save.db")));
    }
    static void TearDownTestSuite() {
        delete saved;
        // Cleared so that the pointer never refers to a deleted folder; a repeated run of the
        // suite sets it again in SetUpTestSuite.
        saved = nullptr;
    }

    // Runs the program with `args`; the exit code, -1 when it did not exit by itself.
    int Run(const std::vector<std::string>& args) {
        // Holds pointers into the strings of `args`, which must therefore outlive the exec. By
        // convention the first entry is the program itself, and execv needs the null pointer at
        // the end.
        std::vector<const char*> argv{LANEFIRE_BINARY};
        for (const std::string& a : args) argv.push_back(a.c_str());
        argv.push_back(nullptr);
        // Built before the fork, so the child finds its paths ready. The test reads `out` and
        // `err` afterwards and checks that `xdg` was never made.
        const std::string out = dir.File("out"), err = dir.File("err"), xdg = dir.File("xdg");
        const pid_t pid = ::fork();
        // Only the child redirects its output and changes its environment; the test process keeps
        // its own. The alarm survives the exec, so a program still running after 60 seconds is
        // ended by SIGALRM. The _exit is reached only when execv fails, and it skips the exit
        // handlers and stream flushing inherited from the test process.
        if (pid == 0) {
            ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
            ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
            // A run that is not refused must not wait for ever, nor touch the user's own data folder.
            ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
            ::alarm(60);
            ::execv(LANEFIRE_BINARY, const_cast<char* const*>(argv.data()));
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // An exit with 2 gives 2. A crash or the alarm's signal is no exit, so it gives -1 and the
        // case fails.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    static test::TempDir* saved;
    test::TempDir dir;
};

test::TempDir* ScenariosFrontDoor::saved = nullptr;

// Each case copies the save, prepares its resources and script, fills in the placeholders, runs
// the program once and then checks exit code, message, output and folders. The checks after the
// run are EXPECTs, so one failure still lets the others report.
TEST_P(ScenariosFrontDoor, IsRefusedClearlyAndNothingIsSaved) {
    const Case& c = GetParam();
    const fs::path data = dir.Path() / "data";
    // The program works on a copy, so a case that does damage the save cannot spoil it for the
    // next one.
    fs::copy(saved->File("data"), data, fs::copy_options::recursive);
    const auto before = Snapshot(data);
    const fs::path assets = dir.Path() / "assets";
    if (c.breakAssets) {
        // Only cases that break something pay for a copy of the shipped resources; the breaking is
        // done on the copy, never on the shipped folder.
        fs::copy(LANEFIRE_ASSETS_DIR, assets, fs::copy_options::recursive);
        c.breakAssets(assets);
    } else {
        // The folder stays empty but has to exist: ScriptAFolder passes it as a script to show
        // that a folder is not taken for a file.
        fs::create_directories(assets);
    }
    WriteFile(dir.Path() / "script.txt", c.script);
    // The case's own arguments come last, so a flag left without its value is the last one.
    std::vector<std::string> args{"--headless"};
    bool ownData = false;
    // Looks for the flag as a separate word; a case written as "--data-dir=..." would not be
    // recognised and would get the flag twice.
    for (const std::string& a : c.args) ownData = ownData || a == "--data-dir";
    // Keeps the run on the copied save unless the case is about this flag. DataDirEmpty brings its
    // own, and the XDG check below covers where it might otherwise write.
    if (!ownData) args.insert(args.end(), {"--data-dir", data.string()});
    // Taken by value because the placeholders are replaced in place and the case itself is const.
    for (std::string a : c.args) {
        // Replaces the first occurrence of each placeholder in an argument, also inside a longer
        // one: "{data}/save.db" becomes the path of save.db in this case's data folder. The first
        // pair spells out its type, since bare braces would give the loop nothing to deduce from.
        for (const auto& [key, value] :
             {std::pair<std::string, fs::path>{"{script}", dir.Path() / "script.txt"},
              {"{assets}", assets},
              {"{data}", data}})
            if (const std::size_t at = a.find(key); at != std::string::npos)
                a.replace(at, key.size(), value.string());
        args.push_back(a);
    }

    EXPECT_EQ(Run(args), c.code);
    const std::string err = test::ReadFile(dir.File("err"));
    // With no line break in the text, find gives npos and substr keeps all of it, so a message
    // without a final newline still counts as the first line.
    const std::string first = err.substr(0, err.find('\n'));
    EXPECT_NE(first.find(c.message), std::string::npos) << err.substr(0, 2000);
    // The limit matters most for HugeArgument, with 100000 characters, and ScriptHugeLine, with
    // five million digits: the message has to quote such input shortened.
    EXPECT_LE(first.size(), 300u) << "one short line";
    EXPECT_EQ(test::ReadFile(dir.File("out")), "");
    // Compared inside EXPECT_TRUE, so a failure does not print the raw bytes of every file in both
    // maps.
    EXPECT_TRUE(Snapshot(data) == before) << "the data folder changed";
    EXPECT_FALSE(fs::exists(dir.Path() / "xdg")) << "a data folder was made";
}

// Must stay above kCases, which builds an argument from it while the file's globals are
// initialised in order. 5000 digits are far past the largest double, which has 309.
const std::string kHuge(5000, '9');

// Every case tried, with what the program does.
const Case kCases[] = {
    // Numbers: huge, negative, NaN, empty, not UTF-8, past a double, missing, twice.
    {"FramesHuge",
     {"--frames", "99999999999999999999"},
     2,
     "--frames: must be a whole number from 0 to 2147483647"},
    {"FramesNegative", {"--frames", "-1"}, 2, "--frames: must be a whole number"},
    {"FramesNaN", {"--frames", "nan"}, 2, "--frames: 'nan' is not a number"},
    {"FramesEmpty", {"--frames", ""}, 2, "--frames: '' is not a number"},
    {"FramesNotUtf8", {"--frames", "\xff\xfe"}, 2, "--frames: '\\xff\\xfe' is not a number"},
    {"FramesPastADouble", {"--frames", "1e400"}, 2, "--frames: must be a whole number"},
    {"FramesThousandsOfDigits", {"--frames=" + kHuge}, 2, "--frames: must be a whole number"},
    {"FramesHex", {"--frames", "0x10"}, 2, "--frames: '0x10' is not a number"},
    {"FramesMissing", {"--frames"}, 2, "--frames: needs a value"},
    {"FramesTwice", {"--frames", "1", "--frames", "2"}, 2, "--frames: given more than once"},
    {"SeedPast64Bits",
     {"--seed", "18446744073709551616"},
     2,
     "--seed: must be a whole number from 0 to 18446744073709551615"},
    {"SeedNegative", {"--seed", "-1"}, 2, "--seed: must be a whole number"},
    {"SeedNaN", {"--seed", "nan"}, 2, "--seed: 'nan' is not a number"},
    {"SeedInfinite", {"--seed", "inf"}, 2, "--seed: must be a whole number"},
    {"SeedFraction", {"--seed", "1.5"}, 2, "--seed: must be a whole number"},
    {"WidthZero", {"--width", "0"}, 2, "--width: must be a whole number from 1 to 16384"},
    {"WidthHuge", {"--width", "16385"}, 2, "--width: must be a whole number from 1 to 16384"},
    {"WidthNegative", {"--width", "-5"}, 2, "--width: must be a whole number"},
    {"WidthNotUtf8", {"--width", "\xc3\x28"}, 2, "--width: '\\xc3(' is not a number"},
    {"HeightNaN", {"--height", "nan"}, 2, "--height: 'nan' is not a number"},
    {"HeightEmpty", {"--height", ""}, 2, "--height: '' is not a number"},
    {"ClockOffsetNaN", {"--clock-offset", "nan"}, 2, "--clock-offset: 'nan' is not a number of seconds"},
    {"ClockOffsetInfinite",
     {"--clock-offset", "-inf"},
     2,
     "--clock-offset: '-inf' is not a number of seconds"},
    {"ClockOffsetPastADouble", {"--clock-offset", "1e400"}, 2, "--clock-offset: '1e400' is not a number"},
    {"ClockOffsetPastTenYears",
     {"--clock-offset", "-315360001"},
     2,
     "--clock-offset: must be within 315360000 seconds"},
    {"ClockOffsetEmpty", {"--clock-offset", ""}, 2, "--clock-offset: '' is not a number of seconds"},
    {"ClockOffsetNotUtf8", {"--clock-offset", "\xc3"}, 2, "--clock-offset: '\\xc3' is not a number"},
    {"WavesZero", {"--autoplay", "--waves", "0"}, 2, "--waves: must be a whole number from 1 to 2147483647"},
    {"WavesNegative", {"--autoplay", "--waves", "-1"}, 2, "--waves: must be a whole number"},
    {"RunsHuge", {"--autoplay", "--runs", "1e20"}, 2, "--runs: must be a whole number"},
    {"RunsEmpty", {"--autoplay", "--runs", ""}, 2, "--runs: '' is not a number"},
    {"WavesWithoutTheBot", {"--waves", "3"}, 2, "--waves requires --autoplay"},
    {"RunsAndWaves", {"--autoplay", "--runs", "2", "--waves", "2"}, 2, "--waves excludes --runs"},
    {"BotAndScript", {"--autoplay", "--script", "{script}"}, 2, "--script excludes --autoplay", "wait 1\n"},
    // Words and paths.
    {"AdsEmpty", {"--ads", ""}, 2, "--ads: must be ready, never or fail, not ''"},
    {"AdsNotUtf8", {"--ads", "\xff"}, 2, "--ads: must be ready, never or fail, not '\\xff'"},
    {"AdsCapitals", {"--ads", "READY"}, 2, "--ads: must be ready, never or fail, not 'READY'"},
    {"DataDirEmpty", {"--data-dir", ""}, 2, "--data-dir: must not be empty"},
    {"AssetsEmpty", {"--assets", ""}, 2, "--assets: no folder at ''"},
    {"AssetsMissing", {"--assets", "/no/such/folder"}, 2, "--assets: no folder at '/no/such/folder'"},
    {"AssetsNotUtf8", {"--assets", "\xff"}, 2, "--assets: no folder at '\\xff'"},
    {"AssetsAFile", {"--assets", "{script}"}, 2, "--assets: no folder at"},
    {"ScriptEmptyName", {"--script", ""}, 2, "--script: no file at ''"},
    {"ScriptMissing", {"--script", "/no/such/script"}, 2, "--script: no file at '/no/such/script'"},
    {"ScriptAFolder", {"--script", "{assets}"}, 2, "--script: no file at"},
    {"ScreenshotEmpty", {"--screenshot", ""}, 2, "--screenshot: must not be empty"},
    {"ScreenshotNoFolder",
     {"--screenshot", "/no/such/folder/shot.png"},
     2,
     "--screenshot: no folder at '/no/such/folder'"},
    {"UnknownFlag", {"--bogus"}, 2, "The following argument was not expected: --bogus"},
    {"StrayWord", {"play"}, 2, "The following argument was not expected: play"},
    {"HugeArgument", {std::string(100000, 'x')}, 2, "The following argument was not expected: xxx"},
    // Scripts of garbage.
    {"ScriptBinary",
     {"--script", "{script}"},
     2,
     "script.txt:1: unknown command '\\x00\\x01\\xff",
     std::string("\0\x01\xff\xfe\x80zz\n", 8)},
    {"ScriptUtf16",
     {"--script", "{script}"},
     2,
     "script.txt:1: unknown command '\\xff\\xfew\\x00",
     std::string("\xff\xfew\0a\0i\0t\0 \0"
                 "1\0\n\0",
                 16)},
    {"ScriptNulInANumber",
     {"--script", "{script}"},
     2,
     "'wait' needs numbers",
     std::string("wait 1\0"
                 "2\n",
                 9)},
    {"ScriptUnknownCommand",
     {"--script", "{script}"},
     2,
     "script.txt:2: unknown command 'explode'",
     "wait 1\nexplode 1 2\n"},
    {"ScriptNaN", {"--script", "{script}"}, 2, "'tap' needs numbers, got 'tap nan 5'", "tap nan 5\n"},
    {"ScriptPastADouble", {"--script", "{script}"}, 2, "'tap' needs numbers", "tap 1e400 1\n"},
    {"ScriptNegativeWait", {"--script", "{script}"}, 2, "'wait' cannot be negative", "wait -1\n"},
    {"ScriptHugeFrames",
     {"--script", "{script}"},
     2,
     "'frames' takes at most 5184000 frames",
     "frames 99999999999\n"},
    {"ScriptOpenQuote", {"--script", "{script}"}, 2, "a quote is not closed", "click \"Main/UIRoot\n"},
    {"ScriptMissingValue", {"--script", "{script}"}, 2, "'tap' takes 2 value(s)", "tap 5\n"},
    {"ScriptClockNaN", {"--script", "{script}"}, 2, "'clock' needs numbers", "clock -nan\n"},
    {"ScriptClockWithoutSign",
     {"--script", "{script}"},
     2,
     "'clock' takes +SECONDS or -SECONDS",
     "clock 60\n"},
    {"ScriptUnknownAdvert", {"--script", "{script}"}, 2, "'advert' needs an advert reason", "advert Nope\n"},
    {"ScriptHugeLine",
     {"--script", "{script}"},
     2,
     "'wait' needs numbers, got 'wait 999",
     "wait " + std::string(5'000'000, '9') + "\n"},
    // Resource folders with broken or missing pieces: refused before the data folder is touched.
    {"AssetsFolderEmpty",
     {"--assets", "{assets}"},
     1,
     "cannot be used",
     {},
     [](const fs::path& a) {
         // The folder is emptied by removing and making it again. If it stayed away, the program
         // would refuse the flag with "no folder at" and code 2 instead of reaching the check of
         // the contents.
         fs::remove_all(a);
         fs::create_directories(a);
     }},
    {"AssetsTruncatedScene",
     {"--assets", "{assets}"},
     1,
     "cannot be used",
     {},
     [](const fs::path& a) { Truncate(a / "Scene/Main.json"); }},
    {"AssetsTruncatedTemplate",
     {"--assets", "{assets}"},
     1,
     "cannot be used",
     {},
     [](const fs::path& a) { Truncate(a / "Prefab/Zombie/Zombie_1.json"); }},
    {"AssetsTruncatedWindow",
     {"--assets", "{assets}"},
     1,
     "cannot be used",
     {},
     [](const fs::path& a) { Truncate(a / "ui/Win_MainWindow.json"); }},
    {"AssetsTemplateOfGarbage",
     {"--assets", "{assets}"},
     1,
     "cannot be used",
     {},
     [](const fs::path& a) { WriteFile(a / "Prefab/Game/Stage.json", std::string("\0\xff{[", 4)); }},
    {"AssetsTableWithBadRows",
     {"--assets", "{assets}"},
     1,
     "cannot be used",
     {},
     [](const fs::path& a) { std::ofstream(a / "refdata/zombie.txt", std::ios::app) << "abc\tdef\n\t\t\n"; }},
    {"AssetsTableWithABadCell",
     {"--assets", "{assets}"},
     1,
     "cannot be used",
     {},
     [](const fs::path& a) {
         // Appended, so the shipped rows stay as they are and the one added row, with a word among
         // its numbers, is what gets refused.
         std::ofstream(a / "refdata/build.txt", std::ios::app) << "8\tlots\t1\t1\t1\n";
     }},
    {"AssetsTableMissing",
     {"--assets", "{assets}"},
     1,
     "cannot be used",
     {},
     [](const fs::path& a) { fs::remove(a / "refdata/soldier.txt"); }},
    {"AssetsMaterialMissing",
     {"--assets", "{assets}"},
     1,
     "cannot be used",
     {},
     [](const fs::path& a) { fs::remove(a / "Materials/Asphalt.json"); }},
    {"AssetsImageNotAPng",
     {"--assets", "{assets}"},
     1,
     "cannot be used, 1 problem",
     {},
     [](const fs::path& a) { WriteFile(a / "Atlas/UI/Diamond.png", "GIF89a not a png"); }},
    // The save's own files are never an output.
    {"ScreenshotOntoTheSave", {"--screenshot", "{data}/save.db"}, 2, "would replace the save's file"},
    {"ScreenshotOntoTheJournal", {"--screenshot", "{data}/save.db-wal"}, 2, "would replace the save's file"},
    {"ScreenshotOntoTheLock", {"--screenshot", "{data}/save.db.lock"}, 2, "would replace the save's file"},
    {"AssetsImageTruncated",
     {"--assets", "{assets}"},
     1,
     "cannot be used, 1 problem",
     {},
     [](const fs::path& a) { Truncate(a / "Atlas/UI/Diamond.png"); }},
};

// The case's name becomes the last part of the test's name, as in .../FramesHuge, so it can be
// picked with a filter. GoogleTest wants these names unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, ScenariosFrontDoor, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& c) { return c.param.name; });

} // namespace
