/*
 * Checks how canvases are walked for drawing: the graphics inside one canvas, with the group alpha
 * that applies to each, and the order of the canvases among themselves. Both tests build a small
 * scene, collect what the engine reports into a vector and compare it whole, so a missing, extra
 * or misplaced entry fails too.
 */
#include "UiTestScene.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

class CanvasDrawing : public ::testing::Test {
protected:
    UiTestScene ui;
};

// What the renderer walks: graphics in drawing order with the group alpha above each.
TEST_F(CanvasDrawing, VisitsGraphicsInDrawingOrderWithGroupAlpha) {
    engine::Node* window = ui.Rect("Win", ui.canvasNode, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {})->GetNode();
    window->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    ui.Image("Back", window, {0, 0});
    engine::Node* inner = ui.Rect("Inner", window, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {})->GetNode();
    auto* innerGroup = inner->AddComponent<engine::CanvasGroup>();
    innerGroup->alpha = 0.5f;
    inner->AddComponent<engine::Text>();
    // Two ways to drop out of the walk: the first node is inactive, the second is active but its
    // graphic is disabled.
    ui.Image("Hidden", inner, {0, 0})->GetNode()->SetActive(false);
    ui.Image("Off", inner, {0, 0})->SetEnabled(false);
    engine::UiImage* front = ui.Image("Front", ui.canvasNode, {0, 0});

    std::vector<std::pair<std::string, float>> seen;
    ui.canvas->VisitGraphics(
        [&](engine::Graphic& g, float alpha) { seen.emplace_back(g.GetNode()->Name(), alpha); });
    // Win is not listed because it carries no graphic. Alphas multiply down the tree: 0.5 for
    // Back, 0.5 * 0.5 = 0.25 for Inner, and 1 for Front, which is outside the window.
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, float>>{
                        {"Back", 0.5f}, {"Inner", 0.25f}, {"Front", 1.0f}}));
    EXPECT_EQ(inner->GetComponent<engine::Text>()->GroupAlpha(), 0.25f);
    EXPECT_EQ(front->GroupAlpha(), 1.0f);

    // A disabled group counts as absent, which leaves only the window's 0.5.
    innerGroup->SetEnabled(false);
    EXPECT_EQ(inner->GetComponent<engine::Text>()->GroupAlpha(), 0.5f);
    EXPECT_EQ(front->GetCanvas(), ui.canvas);
}

TEST_F(CanvasDrawing, CanvasesInDrawingOrder) {
    auto make = [&](const char* name, engine::RenderMode mode, int order) {
        auto* c = ui.engine.GetScene().CreateNode(name)->AddComponent<engine::Canvas>();
        c->renderMode = mode;
        c->sortOrder = order;
        return c;
    };
    ui.canvas->sortOrder = 5;
    engine::Canvas* system = make("System", engine::RenderMode::ScreenSpaceCamera, 30);
    engine::Canvas* panel = make("Panel", engine::RenderMode::WorldSpace, 100);
    engine::Canvas* normal = make("Normal", engine::RenderMode::ScreenSpaceCamera, 0);
    engine::Canvas* tips = make("Tips", engine::RenderMode::ScreenSpaceCamera, 5); // tie: later on top
    ui.Image("Nested", system->GetNode(), {0, 0})->GetNode()->AddComponent<engine::Canvas>();

    std::vector<engine::Canvas*> order;
    engine::Canvas::InDrawOrder(order);
    // The world-space canvas comes first despite its order of 100; the others follow by sortOrder:
    // 0, 5, 5, 30. The canvas nested inside System is not listed.
    EXPECT_EQ(order, (std::vector<engine::Canvas*>{panel, normal, ui.canvas, tips, system}));
}

} // namespace
