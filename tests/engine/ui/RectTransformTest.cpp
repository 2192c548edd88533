#include "UiTestScene.h"

#include "engine/view/Camera.h"

#include <gtest/gtest.h>

namespace {

using engine::RectTransform;

constexpr float kEps = 1e-3f;

void ExpectNear(glm::vec2 actual, glm::vec2 expected, float eps = kEps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
}

struct ScreenCase {
    glm::ivec2 screen;
    float match;
    float scale; // screen pixels per canvas unit
};

class CanvasLayout : public ::testing::TestWithParam<ScreenCase> {};

// A corner button, a panel stretched with a margin and a child pinned into the panel's corner land on
// the same reference pixels, scaled, at every screen size.
TEST_P(CanvasLayout, AnchoredRectsLandOnScaledScreenPixels) {
    const ScreenCase c = GetParam();
    UiTestScene ui(c.screen, c.match);
    const glm::vec2 screen(c.screen);

    EXPECT_NEAR(ui.canvas->ScaleFactor(), c.scale, 1e-5f);
    ExpectNear(ui.canvas->GetRectTransform()->Size(), screen / c.scale);

    RectTransform* button = ui.Rect("Button", ui.canvasNode, {0, 1}, {0, 1}, {0, 1}, {200, 100}, {20, -30});
    RectTransform* panel = ui.Rect("Panel", ui.canvasNode, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {0, 0});
    RectTransform* corner = ui.Rect("Corner", panel->GetNode(), {1, 0}, {1, 0}, {1, 0}, {100, 50}, {-10, 10});

    ExpectNear(button->Size(), {200, 100});
    ExpectNear(button->ScreenCenter(), {(20 + 100) * c.scale, screen.y - (30 + 50) * c.scale}, 0.01f);
    ExpectNear(panel->Size(), screen / c.scale - glm::vec2(40));
    const glm::vec3 cornerWorld = corner->GetNode()->TransformPoint({0, 0, 0}); // its pivot: bottom-right
    ExpectNear(glm::vec2(ui.canvas->WorldToScreenPoint(cornerWorld)),
               {screen.x - (20 + 10) * c.scale, (20 + 10) * c.scale}, 0.01f);
    ExpectNear(corner->AnchoredPosition(), {-10, 10});
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasLayout,
                         ::testing::Values(ScreenCase{{540, 960}, 0.0125f, 0.5f},
                                           ScreenCase{{1080, 1920}, 0.0125f, 1.0f},
                                           ScreenCase{{1920, 1080}, 1.0f, 0.5625f},
                                           ScreenCase{{1920, 1080}, 0.0f, 1920.0f / 1080.0f},
                                           ScreenCase{{1536, 2048}, 0.95f, 1.0821206f}));

class RectLayout : public ::testing::Test {
protected:
    UiTestScene ui{{540, 960}};
};

TEST_F(RectLayout, ScreenResizeKeepsAnchoredPositionsAtTheNextFrame) {
    RectTransform* top = ui.Rect("Top", ui.canvasNode, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {300, 80}, {0, -50});
    RectTransform* inner = ui.Rect("Inner", top->GetNode(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    EXPECT_FLOAT_EQ(top->GetNode()->LocalPosition().y, 960 - 50);

    engine::Screen::SetSize(1080, 1080);
    ui.scaler->SetMatchWidthOrHeight(1); // applies at once: scale 1080 / 1920
    const float height = 1920;
    EXPECT_FLOAT_EQ(top->GetNode()->LocalPosition().y, height / 2 - 50);
    ExpectNear(top->AnchoredPosition(), {0, -50});
    ExpectNear(inner->Size(), {300, 80});

    engine::Screen::SetSize(540, 960);
    ui.Tick(); // the event system refreshes every canvas first thing in the frame
    EXPECT_FLOAT_EQ(top->GetNode()->LocalPosition().y, 960 - 50);
}

TEST_F(RectLayout, LocalPositionAndAnchoredPositionAreOneValue) {
    RectTransform* r = ui.Rect("R", ui.canvasNode, {1, 1}, {1, 1}, {0.5f, 0.5f}, {100, 100}, {-60, -60});
    EXPECT_EQ(r->GetNode()->LocalPosition(), glm::vec3(540 - 60, 960 - 60, 0));
    r->GetNode()->SetLocalPosition({0, 0, 5}); // a tween moving the local position
    ExpectNear(r->AnchoredPosition(), {-540, -960});
    r->SetAnchoredPosition({-10, -20});
    EXPECT_EQ(r->GetNode()->LocalPosition(), glm::vec3(530, 940, 5)); // z is the node's own
}

TEST_F(RectLayout, ParentSizeChangeMovesAndResizesChildren) {
    RectTransform* panel =
        ui.Rect("Panel", ui.canvasNode, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200}, {});
    RectTransform* label = ui.Rect("Label", panel->GetNode(), {0, 1}, {1, 1}, {0.5f, 1}, {-20, 40}, {0, -5});
    ExpectNear(label->Size(), {380, 40});
    EXPECT_FLOAT_EQ(label->GetNode()->LocalPosition().y, 100 - 5);

    panel->SetSizeDelta({600, 300});
    ExpectNear(label->Size(), {580, 40});
    EXPECT_FLOAT_EQ(label->GetNode()->LocalPosition().y, 150 - 5);

    panel->SetPivot({0, 0}); // keeps its anchored position: the rectangle moves, the children with it
    EXPECT_EQ(panel->GetNode()->LocalPosition(), glm::vec3(0, 0, 0));
    EXPECT_FLOAT_EQ(label->GetNode()->LocalPosition().y, 300 - 5);
    EXPECT_FLOAT_EQ(label->GetNode()->LocalPosition().x, 300);
}

TEST_F(RectLayout, SetSizeAccountsForStretchedAnchors) {
    RectTransform* bar = ui.Rect("Bar", ui.canvasNode, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 10}, {});
    bar->SetSize({1000, 35});
    ExpectNear(bar->SizeDelta(), {1000 - 1080, 35});
    ExpectNear(bar->Size(), {1000, 35});
}

// A window root is built away from its canvas and parented without keeping its world pose: it keeps
// its anchored layout. Keeping the world pose keeps where it is.
TEST_F(RectLayout, ReparentingKeepsAnchoredOrWorldPosition) {
    RectTransform* window = ui.Rect("Win", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {});
    RectTransform* title =
        ui.Rect("Title", window->GetNode(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {200, 50}, {0, -10});
    window->GetNode()->SetParent(ui.canvasNode, false);
    ExpectNear(window->Size(), {1080, 1920});
    EXPECT_FLOAT_EQ(title->GetNode()->LocalPosition().y, 960 - 10);

    RectTransform* other = ui.Rect("Other", ui.canvasNode, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 100});
    const glm::vec3 world = title->GetNode()->Position();
    title->GetNode()->SetParent(other->GetNode(), true);
    EXPECT_NEAR(glm::distance(title->GetNode()->Position(), world), 0.0f, kEps);
    ExpectNear(title->AnchoredPosition(), glm::vec2(title->GetNode()->LocalPosition()) - glm::vec2(5, 10));

    const glm::vec2 anchored = title->AnchoredPosition();
    title->GetNode()->SetParent(window->GetNode(), false);
    ExpectNear(title->AnchoredPosition(), anchored);
    ExpectNear(glm::vec2(title->GetNode()->LocalPosition()), glm::vec2(0, 960) + anchored);
}

// With the UI camera, the canvas is a plane in front of it on which one canvas unit covers the scaled
// number of pixels, so anything placed through the canvas transform is drawn where the layout says.
TEST(CanvasCamera, CanvasPlaneFacesTheOrthographicCamera) {
    UiTestScene ui({540, 960});
    engine::Node* camNode = ui.engine.GetScene().CreateNode("UICamera");
    camNode->SetPosition({1000, 0, -50});
    auto* camera = camNode->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 7;
    ui.canvas->worldCamera = camera;
    ui.canvas->Refresh();

    EXPECT_NEAR(glm::dot(ui.canvasNode->Forward(), camNode->Forward()), 1.0f, 1e-5f);
    RectTransform* button = ui.Rect("Button", ui.canvasNode, {0, 1}, {0, 1}, {0, 1}, {200, 100}, {20, -30});
    const glm::vec3 world = button->GetNode()->TransformPoint({0, 0, 0});
    const glm::vec3 onScreen = camera->WorldToScreenPoint(world);
    EXPECT_NEAR(onScreen.x, 10, 0.01f);
    EXPECT_NEAR(onScreen.y, 960 - 15, 0.01f);
    EXPECT_NEAR(onScreen.z, ui.canvas->planeDistance, 1e-3f);
}

} // namespace
