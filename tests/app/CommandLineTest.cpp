/*
 * Feeds argument lists to app::CommandLine and checks the ways a parse can end: no exit code and
 * the options filled in, code 0 with text on the output stream, or code 2 with a message on the
 * error stream. The helper Parse adds the program name, builds argc and argv and collects both
 * streams in an Outcome. Each list goes to a new CommandLine, so values from one parse cannot show
 * up in another.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct Outcome {
    // Empty when the program should go on with the parsed options; otherwise the code it should
    // exit with.
    std::optional<int> code;
    std::string out, err;
};

// Takes the arguments by value because it puts the program name in front, where a parser expects
// argv[0].
Outcome Parse(app::CommandLine& command, std::vector<std::string> args) {
    args.insert(args.begin(), "lanefire");
    std::vector<const char*> argv;
    argv.reserve(args.size());
    // The pointers lead into the strings held by args, so args must not change from here until the
    // parse is done.
    for (const std::string& a : args) argv.push_back(a.c_str());
    Outcome o;
    std::ostringstream out, err;
    o.code = command.Parse(static_cast<int>(argv.size()), argv.data(), out, err);
    o.out = out.str();
    o.err = err.str();
    return o;
}

// Each row gives the arguments and the exact message, without the program name in front and the
// help hint behind, which are added in the loop.
TEST(AppCommandLine, RefusesBadFlagsWithOneSentence) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // 400 digits are beyond the range of a double, yet the answer must be the range message. The
    // quoted value is cut to its first 40 characters and "...".
    const std::string huge(400, '9');
    // A message about an unknown argument is cut as a whole, at 200 characters before the "...".
    // This opening takes 41 of them, so 159 of the 5000 x in the last row remain.
    const std::string unexpected = "The following argument was not expected: ";
    // Text that is no number and a number outside the range get different messages: "abc" is the
    // first, "2.5" for a whole number the second. "nan" is never a number, while "inf" is one for
    // --render-scale but not for --clock-offset. The seed 18446744073709551616 is one past the
    // largest, a difference that a double cannot hold. Insets fail once they use up a side: 480 +
    // 480 is the whole height of 960. Control bytes and broken UTF-8 are quoted as \x escapes, so
    // they do not reach the terminal raw.
    const Case cases[] = {
        {{"--frames", "abc"}, "--frames: 'abc' is not a number"},
        {{"--frames", "-1"}, "--frames: must be a whole number from 0 to 2147483647, not '-1'"},
        {{"--frames", "2.5"}, "--frames: must be a whole number from 0 to 2147483647, not '2.5'"},
        {{"--frames", "1e10"}, "--frames: must be a whole number from 0 to 2147483647, not '1e10'"},
        {{"--frames", "nan"}, "--frames: 'nan' is not a number"},
        {{"--width", "0"}, "--width: must be a whole number from 1 to 16384, not '0'"},
        {{"--height", "1e308"}, "--height: must be a whole number from 1 to 16384, not '1e308'"},
        {{"--height", huge},
         "--height: must be a whole number from 1 to 16384, not '" + huge.substr(0, 40) + "...'"},
        {{"--seed", "-1"}, "--seed: must be a whole number from 0 to 18446744073709551615, not '-1'"},
        {{"--seed", "18446744073709551616"},
         "--seed: must be a whole number from 0 to 18446744073709551615, not '18446744073709551616'"},
        {{"--seed", "seven"}, "--seed: 'seven' is not a number"},
        {{"--data-dir", ""}, "--data-dir: must not be empty"},
        {{"--screenshot", ""}, "--screenshot: must not be empty"},
        {{"--assets", "no/such/folder"}, "--assets: no folder at 'no/such/folder'"},
        {{"--assets", "/etc/passwd"}, "--assets: no folder at '/etc/passwd'"},
        {{"--script", ""}, "--script: no file at ''"},
        {{"--script", "/etc"}, "--script: no file at '/etc'"},
        {{"--ads", "sometimes"}, "--ads: must be ready, never or fail, not 'sometimes'"},
        {{"--ads", "\x1b[2Jnever"}, "--ads: must be ready, never or fail, not '\\x1b[2Jnever'"},
        {{"--clock-offset", "soon"}, "--clock-offset: 'soon' is not a number of seconds"},
        {{"--clock-offset", "inf"}, "--clock-offset: 'inf' is not a number of seconds"},
        {{"--clock-offset", "315360001"},
         "--clock-offset: must be within 315360000 seconds either way, not '315360001'"},
        {{"--render-scale", "half"}, "--render-scale: 'half' is not a number"},
        {{"--render-scale", ""}, "--render-scale: '' is not a number"},
        {{"--render-scale", "nan"}, "--render-scale: 'nan' is not a number"},
        {{"--render-scale", "0.5x"}, "--render-scale: '0.5x' is not a number"},
        {{"--render-scale", "0"}, "--render-scale: must be a number from 0.25 to 1, not '0'"},
        {{"--render-scale", "0.2"}, "--render-scale: must be a number from 0.25 to 1, not '0.2'"},
        {{"--render-scale", "1.01"}, "--render-scale: must be a number from 0.25 to 1, not '1.01'"},
        {{"--render-scale", "-0.5"}, "--render-scale: must be a number from 0.25 to 1, not '-0.5'"},
        {{"--render-scale", "inf"}, "--render-scale: must be a number from 0.25 to 1, not 'inf'"},
        {{"--render-scale", "1e400"}, "--render-scale: must be a number from 0.25 to 1, not '1e400'"},
        {{"--safe-area", "90,0,60"},
         "--safe-area: must be TOP,RIGHT,BOTTOM,LEFT in whole pixels, not '90,0,60'"},
        {{"--safe-area", "90,0,60,0,1"},
         "--safe-area: must be TOP,RIGHT,BOTTOM,LEFT in whole pixels, not '90,0,60,0,1'"},
        {{"--safe-area", "90,-1,60,0"},
         "--safe-area: must be TOP,RIGHT,BOTTOM,LEFT in whole pixels, not '90,-1,60,0'"},
        {{"--safe-area", "90, 0,60,0"},
         "--safe-area: must be TOP,RIGHT,BOTTOM,LEFT in whole pixels, not '90, 0,60,0'"},
        {{"--safe-area", "9.5,0,0,0"},
         "--safe-area: must be TOP,RIGHT,BOTTOM,LEFT in whole pixels, not '9.5,0,0,0'"},
        {{"--safe-area", "16385,0,0,0"},
         "--safe-area: must be TOP,RIGHT,BOTTOM,LEFT in whole pixels, not '16385,0,0,0'"},
        // Insets that leave no screen between them, at the default 540 x 960 or the size given.
        {{"--safe-area", "480,0,480,0"},
         "--safe-area: the insets 480,0,480,0 leave nothing of a 540x960 screen"},
        {{"--safe-area", "0,100,0,100", "--width", "200"},
         "--safe-area: the insets 0,100,0,100 leave nothing of a 200x960 screen"},
        {{"--bogus"}, "The following argument was not expected: --bogus"},
        {{"--autoplay", "--waves", "0"}, "--waves: must be a whole number from 1 to 2147483647, not '0'"},
        {{"--waves", "3"}, "--waves requires --autoplay"},
        {{"--autoplay", "--runs", "0"}, "--runs: must be a whole number from 1 to 2147483647, not '0'"},
        {{"--runs", "3"}, "--runs requires --autoplay"},
        {{"--autoplay", "--strategy", "Merge"}, "--strategy: must be merge, buy or props, not 'Merge'"},
        {{"--strategy", "buy"}, "--strategy requires --autoplay"},
        {{"--autoplay", "--runs", "3", "--waves", "2"}, "--waves excludes --runs"},
        {{"--autoplay", "--script", LANEFIRE_SOURCE_DIR "/README.md"}, "--script excludes --autoplay"},
        // Past a double's range, which once read as 0.
        {{"--frames", "1e400"}, "--frames: must be a whole number from 0 to 2147483647, not '1e400'"},
        {{"--seed", "-1e400"}, "--seed: must be a whole number from 0 to 18446744073709551615, not '-1e400'"},
        {{"--frames", "1e-400"}, "--frames: must be a whole number from 0 to 2147483647, not '1e-400'"},
        {{"--frames=" + std::string(5000, '9')},
         "--frames: must be a whole number from 0 to 2147483647, not '" + std::string(40, '9') + "...'"},
        {{"--frames"}, "--frames: needs a value"},
        {{"--frames", "1", "--frames", "2"}, "--frames: given more than once"},
        {{"--width", "\xc3\x28"}, "--width: '\\xc3(' is not a number"},
        {{std::string(5000, 'x')}, unexpected + std::string(200 - unexpected.size(), 'x') + "..."},
    };
    for (const Case& c : cases) {
        app::CommandLine command;
        const Outcome o = Parse(command, c.args);
        EXPECT_EQ(o.code, 2) << c.args[0];
        // The whole error text is compared, so a second complaint or a stray line would fail the
        // case.
        EXPECT_EQ(o.err, "lanefire: " + c.message + "\nRun 'lanefire --help' for the options.\n");
    }
}

TEST(AppCommandLine, TakesTheWholeRangeOfEveryNumber) {
    app::CommandLine command;
    const Outcome o =
        Parse(command, {"--headless", "--frames", "2147483647", "--seed", "18446744073709551615", "--width",
                        "1", "--height", "16384", "--data-dir", "d", "--ads", "fail"});
    // Stops here on a refusal, because the options below would not hold the parsed values.
    ASSERT_EQ(o.code, std::nullopt) << o.err;
    EXPECT_TRUE(command.options.headless);
    EXPECT_EQ(command.options.frames, 2147483647);
    // The largest 64-bit value. Read through a double it would round up to 2 to the power of 64
    // and no longer fit.
    EXPECT_EQ(command.options.seed, 18446744073709551615u);
    EXPECT_EQ(command.options.width, 1);
    EXPECT_EQ(command.options.height, 16384);
    EXPECT_EQ(command.options.dataDir, "d");
    EXPECT_EQ(command.options.ads, "fail");

    struct Offset {
        const char* text;
        double seconds;
    };
    // A leading plus, fractions and negative values are accepted, and the limit itself still
    // counts as inside.
    for (const Offset& c : {Offset{"400", 400}, Offset{"+90.5", 90.5}, Offset{"-3600", -3600},
                            Offset{"-315360000", -315360000}}) {
        app::CommandLine clock;
        ASSERT_EQ(Parse(clock, {"--clock-offset", c.text}).code, std::nullopt) << c.text;
        // Exact comparison is fine, since these values, 90.5 included, have an exact binary form.
        EXPECT_EQ(clock.options.clockOffset, c.seconds) << c.text;
    }

    struct Scale {
        const char* text;
        float scale;
    };
    // Both ends of the range, 0.25 and 1, are allowed, and an exponent may be used: 7.5e-1 is
    // 0.75. The four values are exact in a float, so they can be compared with ==.
    for (const Scale& c :
         {Scale{"0.25", 0.25f}, Scale{"0.5", 0.5f}, Scale{"1", 1.0f}, Scale{"7.5e-1", 0.75f}}) {
        app::CommandLine scaled;
        ASSERT_EQ(Parse(scaled, {"--render-scale", c.text}).code, std::nullopt) << c.text;
        EXPECT_EQ(scaled.options.renderScale, c.scale) << c.text;
    }

    app::CommandLine notch;
    ASSERT_EQ(Parse(notch, {"--safe-area", "90,0,60,12"}).code, std::nullopt);
    // The order is top, right, bottom, left. Right is 0 and left is 12, so swapping the two would
    // show.
    EXPECT_EQ(notch.options.safeArea, (engine::SafeInsets{90, 0, 60, 12}));
    // With no arguments at all the parse succeeds and leaves no insets and full scale.
    app::CommandLine none;
    ASSERT_EQ(Parse(none, {}).code, std::nullopt);
    EXPECT_EQ(none.options.safeArea, engine::SafeInsets{});
    EXPECT_EQ(none.options.renderScale, 1.0f);

    app::CommandLine exponent;
    // An exponent is fine for a whole number as long as the result is whole and in range: 1e3 is
    // 1000, while 1e10 is refused above for being too large.
    ASSERT_EQ(Parse(exponent, {"--frames", "1e3", "--seed", "0"}).code, std::nullopt);
    EXPECT_EQ(exponent.options.frames, 1000);
    EXPECT_EQ(exponent.options.seed, 0u);

    app::CommandLine bot;
    ASSERT_EQ(Parse(bot, {"--autoplay", "--waves", "2147483647"}).code, std::nullopt);
    EXPECT_TRUE(bot.autoplay);
    EXPECT_EQ(bot.waves, 2147483647);
    app::CommandLine endless;
    ASSERT_EQ(Parse(endless, {"--autoplay"}).code, std::nullopt);
    // 0 stands for "not given" in both fields. It cannot be mistaken for a choice, because --waves
    // 0 and --runs 0 are refused.
    EXPECT_EQ(endless.waves, 0);
    EXPECT_EQ(endless.runs, 0);
    app::CommandLine runs;
    ASSERT_EQ(Parse(runs, {"--autoplay", "--runs", "2147483647"}).code, std::nullopt);
    EXPECT_EQ(runs.runs, 2147483647);
}

TEST(AppCommandLine, HelpAndCheckData) {
    app::CommandLine help;
    const Outcome o = Parse(help, {"--help"});
    // Help sets a code although nothing is wrong, which tells the caller to stop instead of
    // starting the game.
    EXPECT_EQ(o.code, 0);
    EXPECT_NE(o.out.find("--width"), std::string::npos) << o.out;

    // Each option that takes a value says what it is without one, the numbers also their range.
    struct Shown {
        const char* flag;
        // Text that must appear in the option's entry. An empty one is found in any string, so
        // those rows check just for "default".
        const char* range;
    };
    for (const Shown s : {Shown{"--frames", "0 to 2147483647"}, Shown{"--seed", "0 to 18446744073709551615"},
                          Shown{"--data-dir", ""}, Shown{"--assets", ""}, Shown{"--width", "1 to 16384"},
                          Shown{"--height", "1 to 16384"}, Shown{"--clock-offset", "at most 315360000"},
                          Shown{"--ads", "ready, never or fail"}, Shown{"--waves", "1 to 2147483647"},
                          Shown{"--runs", "1 to 2147483647"}, Shown{"--strategy", "merge"}}) {
        // The line break, the two blanks and the blank after the flag tie the search to the start
        // of an entry, so a mention of the flag inside another description does not count.
        const std::size_t at = o.out.find(std::string("\n  ") + s.flag + " ");
        ASSERT_NE(at, std::string::npos) << s.flag << " is not listed:\n" << o.out;
        // Up to the next option: a long option column puts the description on a line of its own.
        const std::string line = o.out.substr(at + 1, o.out.find("\n  -", at + 1) - at - 1);
        // For the last option in the list there is no next entry: the search gives npos, the
        // length becomes huge, and substr stops at the end of the text.
        EXPECT_NE(line.find("default"), std::string::npos) << line;
        EXPECT_NE(line.find(s.range), std::string::npos) << line;
    }

    app::CommandLine version;
    const Outcome v = Parse(version, {"--version"});
    EXPECT_EQ(v.code, 0);
    // The version macro is a string literal joined to its neighbours at compile time, and the
    // output must be this one line and nothing else.
    EXPECT_EQ(v.out, "lanefire " LANEFIRE_VERSION "\n");

    app::CommandLine check;
    // The subcommand returns no code, since the check itself is still to be run. Its folder need
    // not exist at this point, unlike the one for --assets, which the parser refuses when it is
    // missing.
    EXPECT_EQ(Parse(check, {"check-data", "some/dir"}).code, std::nullopt);
    EXPECT_TRUE(check.checkData);
    EXPECT_EQ(check.checkDir, "some/dir");
}

} // namespace
