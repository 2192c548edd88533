/*
 * Turns the program's arguments into the fields of CommandLine and words a refusal as one short
 * sentence. Numbers and insets are bound to local strings; the check on each such option both
 * judges the text and writes the converted value into its target, so there is no separate
 * conversion step. Parse returns an exit code when the program should stop and nothing when it
 * should go on. The one rule that spans several options, insets against screen size, is tested
 * after the whole line is read.
 */
#include "app/CommandLine.h"

#include "app/AutoplayBrain.h"
#include "app/Printable.h"
#include "engine/util/Charconv.h"
#include "render/Renderer.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <ostream>

namespace app {
namespace {

// The value as the user typed it, cut short so a huge argument cannot flood the message.
std::string Quote(const std::string& text) {
    return "'" + Excerpt(text, 40) + "'";
}

// Checks a whole number from `min` to `max` and stores it in `target`.
template <typename T>
CLI::Validator Whole(T& target, std::uint64_t min, std::uint64_t max) {
    // The check holds a reference to `target`, which must outlive the parse. An empty result
    // accepts the text; any other result is the error message.
    return CLI::Validator(
        [&target, min, max](std::string& text) -> std::string {
            const char* end = text.data() + text.size();
            double real = 0.0;
            const auto parsed = engine::FromChars(text.data(), end, real);
            // The whole text must be used up, so "12abc" is no number. One too large for a double
            // still counts as a number, so that "1e999" is answered with the allowed range.
            const bool number = parsed.ptr == end &&
                                (parsed.ec == std::errc() || parsed.ec == std::errc::result_out_of_range);
            if (!number || std::isnan(real)) return Quote(text) + " is not a number";
            const std::string range =
                "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max);
            // Past a double's range the parse leaves `real` as it was: such a number fits no range.
            if (parsed.ec == std::errc::result_out_of_range) return range + ", not " + Quote(text);
            // Catches fractions such as 2.5, while "5.0" goes on. An infinity skips this test and
            // is refused by the comparison with kExact below.
            if (std::isfinite(real) && real != std::floor(real)) return range + ", not " + Quote(text);
            std::uint64_t value = 0;
            // The text is read again as an integer because a double cannot hold every 64-bit
            // value: the largest seed, 18446744073709551615, would be rounded. "1e3" stops at the
            // "e", so it takes the branch below and uses the double's 1000.
            if (const auto exact = std::from_chars(text.data(), end, value);
                exact.ptr != end || exact.ec != std::errc()) {
                // Written with an exponent, or out of range.
                constexpr double kExact = 9007199254740992.0; // 2^53: doubles hold every whole number below
                // Negative numbers end up here too, since the unsigned parse refuses the minus
                // sign. The test must come before the cast, which is undefined for a double that
                // does not fit.
                if (!(real >= 0.0 && real < kExact)) return range + ", not " + Quote(text);
                value = static_cast<std::uint64_t>(real);
            }
            if (value < min || value > max) return range + ", not " + Quote(text);
            // The cast relies on the caller passing a `max` that T can hold.
            target = static_cast<T>(value);
            return {};
        },
        "");
}

// Checks a finite number of seconds within `limit` either way and stores it in `target`.
CLI::Validator SignedSeconds(double& target, double limit) {
    return CLI::Validator(
        [&target, limit](std::string& text) -> std::string {
            // A leading plus is stepped over, because parsers in the style of from_chars do not
            // take one.
            const char* begin = text.data() + (text.starts_with('+') ? 1 : 0);
            const char* end = text.data() + text.size();
            double value = 0.0;
            const auto parsed = engine::FromChars(begin, end, value);
            // The first test catches both an empty text and a lone "+", where nothing is left to
            // parse.
            if (begin == end || parsed.ptr != end || parsed.ec != std::errc() || !std::isfinite(value))
                return Quote(text) + " is not a number of seconds";
            // The limit itself is allowed: with 315360000, that value passes either way and
            // 315360001 is refused.
            if (std::fabs(value) > limit)
                return "must be within " + std::to_string(static_cast<long long>(limit)) +
                       " seconds either way, not " + Quote(text);
            target = value;
            return {};
        },
        "");
}

// Checks a number from `min` to 1 and stores it in `target`.
CLI::Validator Share(float& target, float min) {
    return CLI::Validator(
        [&target, min](std::string& text) -> std::string {
            const char* end = text.data() + text.size();
            float value = 0.0f;
            const auto parsed = engine::FromChars(text.data(), end, value);
            if (text.empty() || parsed.ptr != end || std::isnan(value))
                return Quote(text) + " is not a number";
            // Both ends are allowed, so 1 passes and 1.5 does not. A number outside a float's
            // range gets this message too, not the one for text that is no number.
            if (parsed.ec != std::errc() || !(value >= min && value <= 1.0f))
                return "must be a number from " + fmt::format("{}", min) + " to 1, not " + Quote(text);
            target = value;
            return {};
        },
        "");
}

// Checks "TOP,RIGHT,BOTTOM,LEFT", four whole numbers of pixels, and stores them in `target`.
CLI::Validator Insets(engine::SafeInsets& target) {
    return CLI::Validator(
        [&target](std::string& text) -> std::string {
            // Built before parsing, since each way of failing below returns this same message.
            std::string shape = "must be TOP,RIGHT,BOTTOM,LEFT in whole pixels, not " + Quote(text);
            std::array<int, 4> sides{};
            const char* at = text.data();
            const char* end = text.data() + text.size();
            // For "10,0,20,0" the first round reads 10 and stops at the comma; each later round
            // must find that comma, step over it and read the next number. Three numbers fail at
            // the missing comma.
            for (std::size_t i = 0; i < sides.size(); ++i) {
                if (i > 0) {
                    if (at == end || *at != ',') return shape;
                    ++at;
                }
                const auto parsed = std::from_chars(at, end, sides[i]);
                // from_chars skips no blanks, so "10, 0,20,0" is refused. The upper bound on each
                // side also keeps the later sums of two sides far from overflow.
                if (parsed.ec != std::errc() || parsed.ptr == at || sides[i] < 0 ||
                    sides[i] > CommandLine::kMaxScreenSide)
                    return shape;
                at = parsed.ptr;
            }
            // Anything after the fourth number, such as a fifth value, is refused.
            if (at != end) return shape;
            // Filled by position, so the order of the struct's fields must match the order in the
            // option's text.
            target = {sides[0], sides[1], sides[2], sides[3]};
            return {};
        },
        "");
}

CLI::Validator NotEmpty() {
    return CLI::Validator(
        [](std::string& text) -> std::string { return text.empty() ? "must not be empty" : std::string(); },
        "");
}

// A file to write: its folder must be there, so that a run is not played only to fail at its end.
CLI::Validator InAFolder() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (text.empty()) return "must not be empty";
            const std::filesystem::path folder = std::filesystem::path(text).parent_path();
            std::error_code ec;
            // A bare file name has no parent path and means the current folder, so it passes. The
            // error-code overload makes a folder that cannot be examined count as missing instead
            // of throwing.
            if (folder.empty() || std::filesystem::is_directory(folder, ec)) return {};
            return "no folder at " + Quote(folder.string());
        },
        "");
}

CLI::Validator Existing(bool folder) {
    return CLI::Validator(
        [folder](std::string& text) -> std::string {
            std::error_code ec;
            // A folder given where a file is wanted is refused, and so is the reverse. Failures to
            // look end as "not found", not as an exception.
            const bool found =
                folder ? std::filesystem::is_directory(text, ec) : std::filesystem::is_regular_file(text, ec);
            if (found) return {};
            return std::string(folder ? "no folder at " : "no file at ") + Quote(text);
        },
        "");
}

// The library's words for a refused command line, plainer where they count values, and never longer
// than a line however long the arguments.
std::string Sentence(const CLI::ParseError& e) {
    const std::string text = e.what();
    // Only this error type is reworded, by matching the library's own text: "--frames: 1 required
    // N missing" becomes "--frames: needs a value". If that wording changes, the message falls
    // through to the plain excerpt at the end.
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {
        const std::size_t colon = text.find(": ");
        const std::string option = colon == std::string::npos ? std::string() : text.substr(0, colon);
        if (!option.empty() && text.ends_with(" missing")) return Excerpt(option, 40) + ": needs a value";
        if (!option.empty() && text.find("At Most") != std::string::npos)
            return Excerpt(option, 40) + ": given more than once";
    }
    return Excerpt(text, 200);
}

} // namespace

std::optional<int> CommandLine::Parse(int argc, const char* const* argv, std::ostream& out,
                                      std::ostream& err) {
    CLI::App cli{"Lanefire: defend the bus, merge the soldiers, build the city."};
    cli.set_version_flag("--version", "lanefire " LANEFIRE_VERSION, "Print the version and exit");
    // The text of the numeric options, converted by their checks.
    std::string frames, seed, width, height, wavesText, runsText, clockOffset, safeArea, renderScale;
    // Upper bound for the options whose values are stored as int.
    constexpr auto kIntMax = static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    cli.add_flag("--headless", options.headless, "Run without a window at a fixed 1/60 s step");
    cli.add_option("--frames", frames,
                   "Stop after N frames, 0 to 2147483647; a script not finished by then fails the run "
                   "(default: until the window closes; --headless alone runs one frame, with a script or the "
                   "bot until they end)")
        ->type_name("N")
        ->check(Whole(options.frames, 0, kIntMax));
    cli.add_option("--seed", seed, "Seed of every random draw, 0 to 18446744073709551615 (default: 1)")
        ->type_name("S")
        ->check(Whole(options.seed, 0, std::numeric_limits<std::uint64_t>::max()));
    cli.add_option("--data-dir", options.dataDir,
                   "Where the save, the log and the analytics go (default: $XDG_DATA_HOME/lanefire, else "
                   "~/.local/share/lanefire)")
        ->type_name("DIR")
        ->check(NotEmpty());
    // The handle is kept so that, after parsing, a folder named by the user can be told from the
    // default. The help text takes the default now, before parsing can overwrite it.
    CLI::Option* assetsOption = cli.add_option("--assets", options.assetsDir,
                                               "The resource folder (default: " + options.assetsDir + ")")
                                    ->type_name("DIR")
                                    ->check(Existing(true));
    CLI::Option* scriptOption =
        cli.add_option("--script", options.script,
                       "Replay scripted input from FILE; each '--- restart' line starts the program again")
            ->type_name("FILE")
            ->check(Existing(false));
    cli.add_flag("--dump-state", options.dumpState, "Print the observable game state as JSON at the end");
    cli.add_option("--screenshot", options.screenshot, "Write the last frame as PNG (also with --headless)")
        ->type_name("FILE")
        ->check(InAFolder());
    cli.add_flag("--showcase", options.showcase, "Show the engine showcase scene instead of the game");
    cli.add_flag("--uncapped", options.uncapped,
                 "In the window: no frame cap and no vertical sync, to measure");
    cli.add_option("--width", width, "Screen width in pixels, 1 to 16384, also headless (default: 540)")
        ->type_name("PIXELS")
        ->check(Whole(options.width, 1, kMaxScreenSide));
    cli.add_option("--height", height, "Screen height in pixels, 1 to 16384, also headless (default: 960)")
        ->type_name("PIXELS")
        ->check(Whole(options.height, 1, kMaxScreenSide));
    cli.add_option("--render-scale", renderScale,
                   "Draw the 3D scene at this share of each side of the screen, " +
                       fmt::format("{}", render::Renderer::kMinRenderScale) +
                       " to 1, stretched up under the full-resolution interface (default: 1)")
        ->type_name("S")
        ->check(Share(options.renderScale, render::Renderer::kMinRenderScale));
    // Ten years of 365 days: 10 × 365 × 86400 seconds.
    constexpr double kTenYears = 315'360'000.0;
    cli.add_option(
           "--clock-offset", clockOffset,
           "Run the game's clock SECONDS ahead of the device's (negative: behind), for the city's income; "
           "at most 315360000 either way (default: 0)")
        ->type_name("SECONDS")
        ->check(SignedSeconds(options.clockOffset, kTenYears));
    // The check can only judge each inset alone. Whether they fit the screen has to wait, since
    // --width and --height may come later on the line.
    CLI::Option* safeAreaOption =
        cli.add_option("--safe-area", safeArea,
                       "Keep the controls this many pixels in from each edge, as a notch would")
            ->type_name("TOP,RIGHT,BOTTOM,LEFT")
            ->check(Insets(options.safeArea));
    cli.add_option("--ads", options.ads, "Rewarded adverts: ready, never or fail (default: ready)")
        ->type_name("MODE")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                if (text == "ready" || text == "never" || text == "fail") return {};
                return "must be ready, never or fail, not " + Quote(text);
            },
            ""));

    // Kept as a handle because the bot's other options below are refused without this one.
    CLI::Option* autoplayOption =
        cli.add_flag("--autoplay", autoplay, "Let a bot play through taps, printing a JSON line per wave");
    CLI::Option* wavesOption =
        cli.add_option("--waves", wavesText,
                       "Stop the bot after N cleared waves, 1 to 2147483647 (default: when the bus falls)")
            ->type_name("N")
            ->check(Whole(waves, 1, kIntMax))
            ->needs(autoplayOption);
    // A run count and a wave count cannot be combined: `excludes` refuses a line that has both.
    cli.add_option("--runs", runsText,
                   "Let the bot play N runs, 1 to 2147483647, reviving, collecting, upgrading and building "
                   "between them (default: one run)")
        ->type_name("N")
        ->check(Whole(runs, 1, kIntMax))
        ->needs(autoplayOption)
        ->excludes(wavesOption);
    cli.add_option("--strategy", strategy,
                   "How the bot spends gold in a wave: merge (sort lanes, buy soldiers and props; the "
                   "default), buy (soldiers only, never moved) or props (props only)")
        ->type_name("NAME")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                if (AutoplayBrain::StrategyNamed(text)) return {};
                return "must be merge, buy or props, not " + Quote(text);
            },
            ""))
        ->needs(autoplayOption);
    // The exclusion works both ways, so a script and the bot are refused together in whichever
    // order they are given.
    autoplayOption->excludes(scriptOption);

    CLI::App* check = cli.add_subcommand("check-data", "Validate the reference tables and templates");
    // Unlike --assets, DIR is not tested for existence here, so a wrong folder passes parsing and
    // is left to the check itself.
    check->add_option("DIR", checkDir, "The resource folder to check (default: the shipped one)");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e, out, err);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e, out, err);
    } catch (const CLI::ParseError& e) {
        err << "lanefire: " << Sentence(e) << "\nRun 'lanefire --help' for the options.\n";
        // Options are handled one by one, so some targets may already hold new values when a later
        // one is refused; the fields should not be used after this return.
        return 2;
    }
    // Tested only when the option was given. Insets that meet are refused as well: 480 at the top
    // and 480 at the bottom of a 960-high screen leave no row between them.
    if (safeAreaOption->count() > 0) {
        const engine::SafeInsets& in = options.safeArea;
        if (in.top + in.bottom >= options.height || in.left + in.right >= options.width) {
            err << "lanefire: --safe-area: the insets " << safeArea << " leave nothing of a " << options.width
                << "x" << options.height << " screen\nRun 'lanefire --help' for the options.\n";
            return 2;
        }
    }
    // A subcommand converts to true when it appeared on the command line.
    checkData = static_cast<bool>(*check);
    assetsNamed = assetsOption->count() > 0;
    // No exit code means the line was accepted and the caller should carry on with the fields as
    // filled.
    return std::nullopt;
}

} // namespace app
