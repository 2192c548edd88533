/*
 * Checks the text scripts that drive the game: which lines the parser takes or refuses, how one
 * text splits into runs, and what a run does to an engine. Parse returns a script, or something
 * false with the reason in its error argument. The parser tests need no engine, while the
 * AppScriptRun tests build a small canvas by hand and play scripts against it. There each frame
 * calls BeforeFrame first and ticks the engine second, until Finished is true or a frame limit is
 * reached. ExitCode then tells whether the run succeeded.
 */
#include "app/Script.h"
#include "core/DateTime.h"
#include "engine/frame/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/LogCapture.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/PointerEventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiImage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

TEST(AppScript, RejectsBadLinesWithTheirNumber) {
    struct Case {
        std::string text;
        // The whole message, compared for equality, so rewording an error or adding a command to
        // the parser's list means editing these rows too.
        std::string error;
    };
    const Case cases[] = {
        {"wait 1\ntapp 3 4",
         "s.txt:2: unknown command 'tapp' (wait, frames, tap, down, move, up, click, press, release, hold, "
         "clock, advert, dump, --- restart)"},
        {"tap 3", "s.txt:1: 'tap' takes 2 value(s)"},
        {"# fine\n\nwait soon", "s.txt:3: 'wait' needs numbers, got 'wait soon'"},
        {"frames -2", "s.txt:1: 'frames' cannot be negative"},
        {"frames 99999999999999999999992 #\x7ftwo\nwait 1e-1",
         "s.txt:1: 'frames' takes at most 5184000 frames, got '99999999999999999999992'"},
        {"click", "s.txt:1: 'click' takes 1 value(s)"},
        {"wait 1\r\nwait soon\r\n", "s.txt:2: 'wait' needs numbers, got 'wait soon'"},
        {"frames 2.7", "s.txt:1: 'frames' takes a whole number, got '2.7'"},
        {"frames 1e10", "s.txt:1: 'frames' takes at most 5184000 frames, got '1e10'"},
        {"frames 99999999999999999999",
         "s.txt:1: 'frames' takes at most 5184000 frames, got '99999999999999999999'"},
        {"wait 1e30", "s.txt:1: 'wait' takes at most 86400 seconds, got '1e30'"},
        {"wait -0.5", "s.txt:1: 'wait' cannot be negative"},
        {"wait inf", "s.txt:1: 'wait' needs numbers, got 'wait inf'"},
        {"wait nan", "s.txt:1: 'wait' needs numbers, got 'wait nan'"},
        {"tap -5 3", "s.txt:1: 'tap' cannot be negative"},
        {"move 3 1e9", "s.txt:1: 'move' takes at most 16384 pixels, got '1e9'"},
        {"down 1 2 / move 3 4", "s.txt:1: 'down' takes 2 value(s)"},
        {"click \"UIRoot/Skill Bar", "s.txt:1: a quote is not closed in 'click \"UIRoot/Skill Bar'"},
        {"hold UIRoot/btn", "s.txt:1: 'hold' takes 2 value(s)"},
        {"hold UIRoot/btn 1e30", "s.txt:1: 'hold' takes at most 86400 seconds, got '1e30'"},
        {"press", "s.txt:1: 'press' takes 1 value(s)"},
        {"release a b", "s.txt:1: 'release' takes 1 value(s)"},
        {"clock 60", "s.txt:1: 'clock' takes +SECONDS or -SECONDS, got '60'"},
        {"clock -1e12", "s.txt:1: 'clock' takes at most 315360000 seconds, got '1e12'"},
        {"clock --5", "s.txt:1: 'clock' cannot be negative"},
        {"clock +1e12", "s.txt:1: 'clock' takes at most 315360000 seconds, got '1e12'"},
        {"clock +-5", "s.txt:1: 'clock' cannot be negative"},
        // A byte-order mark is skipped; unprintable bytes are escaped, valid UTF-8 is kept.
        {"\xEF\xBB\xBFwat 1",
         "s.txt:1: unknown command 'wat' (wait, frames, tap, down, move, up, click, press, "
         "release, hold, clock, advert, dump, --- restart)"},
        {"w\x01\xff\x1b[2J 1",
         "s.txt:1: unknown command 'w\\x01\\xff\\x1b[2J' (wait, frames, tap, down, move, up, "
         "click, press, release, hold, clock, advert, dump, --- restart)"},
        {"wait \xC3\xA9t\xC3", "s.txt:1: 'wait' needs numbers, got 'wait \xC3\xA9t\\xc3'"},
        {"advert", "s.txt:1: 'advert' takes 1 value(s)"},
        {"advert None",
         "s.txt:1: 'advert' needs an advert reason (AddSoldier ... DoubleCollect), got 'None'"},
        {"advert relive",
         "s.txt:1: 'advert' needs an advert reason (AddSoldier ... DoubleCollect), got 'relive'"},
        // A huge line is quoted in part.
        {"wait " + std::string(100000, '9'),
         "s.txt:1: 'wait' needs numbers, got 'wait " + std::string(55, '9') + "...'"},
        {std::string(8000, 'z'), "s.txt:1: unknown command '" + std::string(60, 'z') +
                                     "...' (wait, frames, tap, down, move, up, click, press, release, hold, "
                                     "clock, advert, dump, --- restart)"},
        {"wait 1\n--- restarts", "s.txt:2: '---' is only followed by restart"},
        {"--- restart now", "s.txt:1: '---' takes 1 value(s)"},
        {"click \"" + std::string(8000, 'p'),
         "s.txt:1: a quote is not closed in 'click \"" + std::string(53, 'p') + "...'"},
    };
    // The script text is the failure message of the first check, which tells the rows apart when
    // one is wrongly accepted.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(app::Script::Parse("s.txt", c.text, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    EXPECT_TRUE(
        app::Script::Parse("s.txt", "wait 0.5 # half a second\nframes 2\nadvert Relive\ndump\n", error))
        << error;
    // The limits themselves are accepted: 86400 seconds, 5184000 frames (86400 times 60) and pixel
    // 16384. The same text mixes a byte-order mark, both kinds of line ending, a quoted path and a
    // comment after it.
    EXPECT_TRUE(
        app::Script::Parse("s.txt",
                           "\xEF\xBB\xBFwait 86400\r\nframes 5184000\r\nclick \"A/Skill Bar/#0\" # x\n"
                           "hold \"A/Lv 1\" 0.5\nclock +86400\ntap 0 16384\n",
                           error))
        << error;
}

// "--- restart" lines divide a script into runs; each run holds only its own commands.
TEST(AppScript, RestartLinesDivideTheRuns) {
    std::string error;
    // Without a restart line the whole text is still one run, so callers can go through Runs() in
    // either case.
    const auto single = app::Script::Parse("s.txt", "wait 1\nframes 2\n", error);
    ASSERT_TRUE(single) << error;
    EXPECT_EQ(single->Runs().size(), 1u);

    // Two restart lines in a row leave an empty run between them, and the second one also carries
    // a comment and a carriage return. The three runs are therefore "frames 2", nothing and
    // "frames 1".
    auto script =
        app::Script::Parse("s.txt", "frames 2\n--- restart\n--- restart # again\r\nframes 1\n", error);
    ASSERT_TRUE(script) << error;
    std::vector<app::Script> runs = script->Runs();
    ASSERT_EQ(runs.size(), 3u);
    // Frames run down one a frame; a run without commands is over at once.
    std::vector<int> frames;
    for (app::Script& run : runs) {
        int count = 0;
        // No engine ticks here: "frames" counts calls of BeforeFrame alone. Finished is asked
        // before the first call, which is how the empty run comes to a count of 0.
        while (!run.Finished()) {
            run.BeforeFrame();
            ++count;
        }
        frames.push_back(count);
        EXPECT_EQ(run.ExitCode(), 0);
    }
    EXPECT_EQ(frames, (std::vector<int>{2, 0, 1}));
}

// The example a newcomer copies from the README is one the parser takes.
TEST(AppScript, TheReadmeExampleParses) {
    std::ifstream in(LANEFIRE_SOURCE_DIR "/README.md", std::ios::binary);
    const std::string readme{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The search starts from this sentence so that a code block earlier in the README is not taken
    // for the example. Rewording the sentence there fails the test here.
    const std::size_t intro = readme.find("A script is one command per line");
    ASSERT_NE(intro, std::string::npos);
    const std::size_t begin = readme.find("```\n", intro);
    const std::size_t end = readme.find("```", begin + 4);
    ASSERT_NE(end, std::string::npos);
    // The 4 skips the opening fence, three backticks and a newline, leaving only the text between
    // the fences.
    const std::string example = readme.substr(begin + 4, end - begin - 4);
    std::string error;
    EXPECT_TRUE(app::Script::Parse("README.md", example, error)) << error;
    // The example has to go on showing a hold command; parsing alone would also pass with one that
    // dropped it.
    EXPECT_NE(example.find("hold "), std::string::npos);
}

class AppScriptRun : public ::testing::Test {
protected:
    void SetUp() override { engine::RegisterUiComponents(); }
    // The clock shift is static state of DateTime and outlives the fixture, so a shift left by a
    // clock command would reach the tests that follow.
    void TearDown() override { DateTime::ResetClockShift(); }
    // A screen-space canvas "UIRoot/NormalPanel" holding an image at `path` below it.
    engine::Node* AddImage(const std::string& name) {
        engine::Scene& scene = engine.GetScene();
        engine::Node* root = scene.FindRoot("UIRoot");
        // Only the first call builds the canvas. Later calls find UIRoot and put their image
        // beside the earlier ones under the same NormalPanel.
        if (!root) {
            root = scene.CreateNode("UIRoot");
            engine::Node* canvasNode = scene.CreateNode("NormalPanel", root);
            canvasNode->AddComponent<engine::RectTransform>();
            canvasNode->AddComponent<engine::Canvas>();
            canvasNode->AddComponent<engine::GraphicRaycaster>();
        }
        engine::Node* node = scene.CreateNode(name, root->Find("NormalPanel"));
        auto* rect = node->AddComponent<engine::RectTransform>();
        rect->SetSize({200, 80});
        rect->SetAnchoredPosition({100, -300});
        node->AddComponent<engine::UiImage>();
        return node;
    }
    // Feeds the script and ticks until it is done; returns the frames it took.
    int Run(app::Script& script, int limit = 1000) {
        int frames = 0;
        while (!script.Finished() && frames < limit) {
            // The script goes before the tick, so what it does is there for the engine in the same
            // frame. Finished is checked only at the top of the loop, so the frame in which the
            // last command ends is still ticked.
            script.BeforeFrame();
            engine.Tick(1.0f / 60.0f);
            ++frames;
        }
        return frames;
    }
    // GoogleTest makes a new fixture object for each test, so every test starts with its own
    // engine, constructed before SetUp runs.
    engine::Engine engine;
};

TEST_F(AppScriptRun, WaitsCountGameTime) {
    std::string error;
    auto script = app::Script::Parse("s", "wait 1\nframes 30", error);
    ASSERT_TRUE(script);
    // At 60 ticks a second "wait 1" takes 60 frames, and the 30 counted ones follow with no extra
    // frame between the commands.
    EXPECT_EQ(Run(*script), 90);
}

TEST_F(AppScriptRun, ClickPressesTheNamedButtonThroughItsCanvas) {
    engine::Node* root = engine.GetScene().CreateNode("UIRoot");
    engine::Node* canvasNode = engine.GetScene().CreateNode("NormalPanel", root);
    canvasNode->AddComponent<engine::RectTransform>();
    canvasNode->AddComponent<engine::Canvas>();
    canvasNode->AddComponent<engine::GraphicRaycaster>();
    engine::Node* buttonNode = engine.GetScene().CreateNode("btnStart", canvasNode);
    auto* rect = buttonNode->AddComponent<engine::RectTransform>();
    rect->SetSize({200, 80});
    rect->SetAnchoredPosition({100, -300});
    buttonNode->AddComponent<engine::UiImage>();
    int clicks = 0;
    buttonNode->AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
    // The new nodes go through one frame before the script looks for the button.
    engine.Tick(1.0f / 60.0f);

    std::string error;
    auto script = app::Script::Parse("s", "click UIRoot/NormalPanel/btnStart\nframes 1", error);
    ASSERT_TRUE(script);
    Run(*script);
    // Exactly one: the run goes on for a frame after the click, and that must not count as a
    // second one.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(script->ExitCode(), 0);
}

TEST_F(AppScriptRun, ClickOnAMissingNodeFailsTheRun) {
    std::string error;
    // The path is looked up when the command runs, so parsing succeeds although no such node
    // exists.
    auto script = app::Script::Parse("s.txt", "click Nowhere/btn\nwait 5", error);
    ASSERT_TRUE(script);
    engine::LogCapture log;
    // One frame instead of the 300 or so that "wait 5" would add: a failed command ends the script
    // and the rest is dropped.
    EXPECT_EQ(Run(*script), 1);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "script s.txt:1: no node at Nowhere/btn"));
    EXPECT_EQ(script->ExitCode(), 1);
}

TEST_F(AppScriptRun, QuotedPathsReachNamesWithSpaces) {
    int clicks = 0;
    AddImage("Skill Bar")->AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
    engine.Tick(1.0f / 60.0f);
    std::string error;
    auto script =
        app::Script::Parse("s", "click \"UIRoot/NormalPanel/Skill Bar\" # the bar\nframes 1", error);
    ASSERT_TRUE(script) << error;
    Run(*script);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(script->ExitCode(), 0);
}

// Press and release are separate steps, so a press can stay down while game time passes.
TEST_F(AppScriptRun, HoldKeepsThePointerDownForItsSeconds) {
    struct Case {
        const char* text;
        double heldSeconds;
    };
    const Case cases[] = {
        {"hold \"UIRoot/NormalPanel/Pour Btn\" 0.5", 0.5},
        {"press \"UIRoot/NormalPanel/Pour Btn\"\nwait 1\nrelease \"UIRoot/NormalPanel/Pour Btn\"", 1.0},
    };
    for (const Case& c : cases) {
        engine::Node* node = AddImage("Pour Btn");
        auto* trigger = node->AddComponent<engine::PointerEventTrigger>();
        // -1 means the event has not come. The check on downAt below relies on it, since game time
        // is not negative.
        double downAt = -1, upAt = -1;
        trigger->AddListener(engine::PointerEventKind::PointerDown,
                             [&](auto&) { downAt = engine::Time::Now(); });
        trigger->AddListener(engine::PointerEventKind::PointerUp, [&](auto&) { upAt = engine::Time::Now(); });
        engine.Tick(1.0f / 60.0f);
        std::string error;
        auto script = app::Script::Parse("s", c.text, error);
        ASSERT_TRUE(script) << error;
        Run(*script);
        // One more frame, so that a release made at the very end of the script can still arrive
        // before the times are compared.
        engine.Tick(1.0f / 60.0f);
        ASSERT_GE(downAt, 0.0) << c.text;
        // A frame and a half of tolerance, 0.025 seconds, because presses and releases fall on
        // whole frames: a hold of 0.5 may measure from 0.475 to 0.525.
        EXPECT_NEAR(upAt - downAt, c.heldSeconds, 1.5 / 60.0) << c.text;
        EXPECT_EQ(script->ExitCode(), 0);
        // Each case needs a fresh canvas. A button left from the case before would have the same
        // path, and its listeners refer to that iteration's downAt and upAt, which are gone by
        // then.
        engine.GetScene().FindRoot("UIRoot")->Destroy();
        engine.Tick(1.0f / 60.0f);
    }
}

TEST_F(AppScriptRun, ClockMovesTheWallClockAhead) {
    std::string error;
    auto script = app::Script::Parse("s", "clock +86400\nclock +0.5", error);
    ASSERT_TRUE(script) << error;
    const DateTime before = DateTime::Now();
    Run(*script);
    // Successive shifts add up and keep their fractions: 86400 + 0.5 gives 86400.5. The real clock
    // also runs between the two readings, hence a lower bound and a minute of slack above it.
    const double moved = (DateTime::Now() - before).TotalSeconds();
    EXPECT_GE(moved, 86400.5);
    EXPECT_LT(moved, 86400.5 + 60.0);
}

TEST_F(AppScriptRun, ClockMovesTheWallClockBack) {
    std::string error;
    auto script = app::Script::Parse("s", "clock -172800\nclock +0.5", error);
    ASSERT_TRUE(script) << error;
    const DateTime before = DateTime::Now();
    Run(*script);
    const double moved = (DateTime::Now() - before).TotalSeconds();
    // Back two days and forward half a second: -172800 + 0.5 is -172799.5. Real time passing only
    // raises the value, so the slack is again on the upper side.
    EXPECT_GE(moved, -172799.5);
    EXPECT_LT(moved, -172799.5 + 60.0);
}

TEST_F(AppScriptRun, AScriptCutShortFailsNamingItsLine) {
    std::string error;
    auto script = app::Script::Parse("s.txt", "frames 2\nwait 5\ndump", error);
    ASSERT_TRUE(script);
    engine::LogCapture log;
    EXPECT_EQ(Run(*script, 30), 30);
    EXPECT_FALSE(script->Finished());
    // An unfinished script already counts as failed here; ReportUnfinished below is needed only
    // for the log line.
    EXPECT_EQ(script->ExitCode(), 1);
    script->ReportUnfinished();
    EXPECT_TRUE(log.Has(engine::LogLevel::Error,
                        "script did not finish: s.txt stopped at line 2 (the run ended "
                        "first: --frames or the window closed)"));
}

} // namespace
