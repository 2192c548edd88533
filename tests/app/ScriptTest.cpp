#include "app/Script.h"
#include "engine/frame/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/LogCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiImage.h"

#include <gtest/gtest.h>

namespace {

TEST(AppScript, RejectsBadLinesWithTheirNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"wait 1\ntapp 3 4",
         "s.txt:2: unknown command 'tapp' (wait, frames, tap, down, move, up, click, dump)"},
        {"tap 3", "s.txt:1: 'tap' takes 2 value(s)"},
        {"# fine\n\nwait soon", "s.txt:3: 'wait' needs numbers, got 'wait soon'"},
        {"frames -2", "s.txt:1: 'frames' cannot be negative"},
        {"frames 99999999999999999999992 #\x7ftwo\nwait 1e-1",
         "s.txt:1: 'frames' cannot be above 2000000000"},
        {"click", "s.txt:1: 'click' takes 1 value(s)"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(app::Script::Parse("s.txt", c.text, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    EXPECT_TRUE(
        app::Script::Parse("s.txt", "wait 0.5 # half a second\nframes 2\nframes 2000000000\ndump\n", error))
        << error;
}

class AppScriptRun : public ::testing::Test {
protected:
    void SetUp() override { engine::RegisterUiComponents(); }
    // Feeds the script and ticks until it is done; returns the frames it took.
    int Run(app::Script& script, int limit = 1000) {
        int frames = 0;
        while (!script.Finished() && frames < limit) {
            script.BeforeFrame();
            engine.Tick(1.0f / 60.0f);
            ++frames;
        }
        return frames;
    }
    engine::Engine engine;
};

TEST_F(AppScriptRun, WaitsCountGameTime) {
    std::string error;
    auto script = app::Script::Parse("s", "wait 1\nframes 30", error);
    ASSERT_TRUE(script);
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
    engine.Tick(1.0f / 60.0f);

    std::string error;
    auto script = app::Script::Parse("s", "click UIRoot/NormalPanel/btnStart\nframes 1", error);
    ASSERT_TRUE(script);
    Run(*script);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(script->ExitCode(), 0);
}

TEST_F(AppScriptRun, ClickOnAMissingNodeFailsTheRun) {
    std::string error;
    auto script = app::Script::Parse("s.txt", "click Nowhere/btn\nwait 5", error);
    ASSERT_TRUE(script);
    engine::LogCapture log;
    EXPECT_EQ(Run(*script), 1);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "script s.txt:1: no node at Nowhere/btn"));
    EXPECT_EQ(script->ExitCode(), 1);
}

} // namespace
