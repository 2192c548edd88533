/*
 * Checks two ways the app describes itself as JSON: named sections merged into one text, and the
 * list of places on screen a tap can act on. The section registry and the screen size are reached
 * through static calls and so outlive a test, which is why each fixture's TearDown puts them back.
 * The tap tests build a small node tree, run one frame, then compare the whole list, so an extra,
 * lost or reordered entry fails too.
 */
#include "app/StateDump.h"
#include "app/UiTargets.h"
#include "engine/frame/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/LogCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/PointerEventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiImage.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::ordered_json;

class AppStateDump : public ::testing::Test {
protected:
    void TearDown() override {
        for (const char* name : {"a", "b", "c"}) app::StateDump::RemoveSection(name);
    }
};

TEST_F(AppStateDump, SectionsKeepTheirPlaceAndNeverOverwriteEachOther) {
    app::StateDump::AddSection("a", [](ordered_json& j) { j["first"] = 1; });
    // Only the clashing key is refused: b keeps its own "second", while its "first" loses to the
    // value a wrote before it.
    app::StateDump::AddSection("b", [](ordered_json& j) {
        j["second"] = 2;
        j["first"] = "again";
    });
    app::StateDump::AddSection("c", [](ordered_json& j) { j["third"] = 3; });
    // Added again: replaced where it stands.
    app::StateDump::AddSection("a", [](ordered_json& j) { j["first"] = 10; });
    // Declared after the sections are added, so the clash is looked for in what Text logs as it
    // merges them.
    engine::LogCapture log;
    EXPECT_EQ(app::StateDump::Text(), R"({"first":10,"second":2,"third":3})");
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "state dump: sections a and b both write first"));
}

// A 300 × 400 screen with one canvas; nodes are placed from the top-left corner of their parent.
class AppUiTargets : public ::testing::Test {
protected:
    // Component types are registered before the first AddComponent, and the screen gets its size
    // before the canvas exists.
    void SetUp() override {
        engine::RegisterUiComponents();
        engine::Screen::SetSize(300, 400);
        engine::Node* root = engine.GetScene().CreateNode("UIRoot");
        canvas = engine.GetScene().CreateNode("NormalPanel", root);
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::GraphicRaycaster>();
    }
    void TearDown() override { engine::Screen::SetSize(540, 960); }

    // Anchor and pivot both sit at the parent's top-left corner and y points up, hence the minus
    // sign: a bar at {0, 300} is anchored at (0, -300), and its child at {10, 10} lands on screen
    // at (10, 310). The image gives every node something that can take or block a hit. A null
    // parent means the canvas.
    engine::Node* Add(const std::string& name, glm::vec2 topLeft, glm::vec2 size,
                      engine::Node* parent = nullptr) {
        engine::Node* node = engine.GetScene().CreateNode(name, parent ? parent : canvas);
        auto* rect = node->AddComponent<engine::RectTransform>();
        rect->SetAnchors({0, 1}, {0, 1});
        rect->SetPivot({0, 1});
        rect->SetSize(size);
        rect->SetAnchoredPosition({topLeft.x, -topLeft.y});
        node->AddComponent<engine::UiImage>();
        return node;
    }

    engine::Engine engine;
    engine::Node* canvas = nullptr;
};

TEST_F(AppUiTargets, ListsWhatATapCanReachWithItsScreenRectangle) {
    engine::Node* bar = Add("Skill Bar", {0, 300}, {300, 100});
    Add("Lv 1", {10, 10}, {80, 40}, bar)->AddComponent<engine::Button>();
    // A label on the button does not keep the tap from it.
    engine::Node* labelled = Add("Start", {100, 20}, {100, 40});
    labelled->AddComponent<engine::Button>();
    Add("Label", {10, 5}, {80, 30}, labelled);
    // Covered by a later image, which draws on top and takes the hit.
    Add("Covered", {0, 100}, {100, 50})->AddComponent<engine::Button>();
    // Spans y 90 to 170 over the full width, so it hides all of Covered (y 100 to 150) and misses
    // Start, which ends at y 60.
    Add("Overlay", {0, 90}, {300, 80});
    Add("Pour", {200, 200}, {60, 60})
        ->AddComponent<engine::PointerEventTrigger>()
        ->AddListener(engine::PointerEventKind::PointerDown, [](auto&) {});
    // Not listed: not interactable, inactive, off the screen, a trigger without entries.
    Add("Locked", {0, 0}, {50, 50})->AddComponent<engine::Button>()->interactable = false;
    // The node itself is switched off, not its button, so the pointer is kept for SetActive.
    engine::Node* hidden = Add("Hidden", {0, 0}, {50, 50});
    hidden->AddComponent<engine::Button>();
    hidden->SetActive(false);
    Add("Away", {400, 0}, {50, 50})->AddComponent<engine::Button>();
    Add("Idle", {0, 0}, {50, 50})->AddComponent<engine::PointerEventTrigger>();
    engine.Tick(1.0f / 60.0f);

    auto target = [](const char* path, int x, int y, int w, int h, bool reachable) {
        return ordered_json{{"path", path},
                            {"screen", {{"x", x}, {"y", y}, {"width", w}, {"height", h}}},
                            {"reachable", reachable}};
    };
    // Follows the order in which the nodes were added. A covered button stays in the list with
    // reachable false; the bar, label and overlay have nothing to tap and are left out.
    const ordered_json expected = {
        target("UIRoot/NormalPanel/Skill Bar/Lv 1", 10, 310, 80, 40, true),
        target("UIRoot/NormalPanel/Start", 100, 20, 100, 40, true),
        target("UIRoot/NormalPanel/Covered", 0, 100, 100, 50, false),
        target("UIRoot/NormalPanel/Pour", 200, 200, 60, 60, true),
    };
    // The indented text has a line per field, so a failure shows which one differs.
    EXPECT_EQ(app::UiTargets().dump(1), expected.dump(1));
}

} // namespace
