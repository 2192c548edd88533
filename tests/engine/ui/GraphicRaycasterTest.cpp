/*
 * Places overlapping images on a 540 x 960 test scene and asks which graphic a screen point lands
 * on. Most checks go through the static event system, which gathers hits from the ray casters in
 * the scene, while a few call one ray caster directly. The base fixture owns a screen-space canvas
 * with two images, and the derived fixtures add a canvas group case or a world-space panel seen by
 * its own camera. Scene changes take effect at the next ray cast, with no layout or frame step in
 * between.
 */
#include "UiTestScene.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/view/Camera.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::RaycastResult;
using engine::UiImage;

// The far-plane test the game's own ray caster adds through the hook.
class FarPlaneRaycaster : public engine::GraphicRaycaster {
    ENGINE_COMPONENT(FarPlaneRaycaster)
protected:
    bool AcceptsHit(const RaycastResult& hit) const override {
        // Without an event camera there is no far plane to compare with, so the hit is accepted. A
        // hit exactly on the plane still counts.
        return !EventCamera() || hit.distance <= EventCamera()->farClipPlane;
    }
};

class Raycasting : public ::testing::Test {
protected:
    // 540 x 960 at scale 0.5: canvas point p is screen pixel p / 2 + (270, 480).
    UiTestScene ui{{540, 960}};
    UiImage* back = ui.Image("Back", ui.canvasNode, {0, 0}, 200);
    UiImage* front = ui.Image("Front", ui.canvasNode, {50, 0}, 200);

    static glm::vec2 Screen(glm::vec2 canvasPoint) { return canvasPoint * 0.5f + glm::vec2(270, 480); }
    // Turns a canvas point into a screen pixel, {60, 0} into (300, 480), and returns null on a
    // miss, so a test can compare the outcome with a plain pointer.
    engine::Graphic* Hit(glm::vec2 canvasPoint) {
        RaycastResult hit;
        return engine::EventSystem::Raycast(Screen(canvasPoint), hit) ? hit.graphic : nullptr;
    }
};

TEST_F(Raycasting, ReturnsOnlyTheTopmostGraphic) {
    // Back spans x from -100 to 100 and front from -50 to 150, so 60 lies in both, -90 in back
    // alone and 400 in neither.
    EXPECT_EQ(Hit({60, 0}), front); // both contain it; the later sibling is drawn on top
    EXPECT_EQ(Hit({-90, 0}), back);
    EXPECT_EQ(Hit({400, 0}), nullptr);

    back->GetNode()->SetAsLastSibling();
    EXPECT_EQ(Hit({60, 0}), back);

    RaycastResult hit;
    ASSERT_TRUE(ui.raycaster->Raycast(Screen({60, 0}), hit));
    EXPECT_EQ(hit.raycaster, ui.raycaster);
    // The world position on this canvas is in canvas units: 60, not the pixel 300.
    EXPECT_NEAR(hit.worldPosition.x, 60, 1e-3f);
}

TEST_F(Raycasting, SkipsWhatIsNotAHitTarget) {
    // Each switch is put back before the next one is tried, so every fall-through to back has a
    // single cause.
    front->raycastTarget = false;
    EXPECT_EQ(Hit({60, 0}), back);
    front->raycastTarget = true;
    front->SetEnabled(false);
    EXPECT_EQ(Hit({60, 0}), back);
    front->SetEnabled(true);
    front->GetNode()->SetActive(false);
    EXPECT_EQ(Hit({60, 0}), back);
    front->GetNode()->SetActive(true);
    front->GetNode()->SetLocalScale(0.0f); // a window opening from scale 0
    EXPECT_EQ(Hit({60, 0}), back);
    // With its ray caster off the canvas takes no hits, even at -90, where back answered before.
    ui.raycaster->SetEnabled(false);
    EXPECT_EQ(Hit({-90, 0}), nullptr);
}

struct GroupCase {
    bool blocksRaycasts;
    float alpha;
    bool frontHit;
};

class GroupRaycasting : public Raycasting, public ::testing::WithParamInterface<GroupCase> {};

// A group over the front graphic (on its parent) decides whether hits stop there or pass through.
TEST_P(GroupRaycasting, GroupLetsHitsThroughWhenItBlocksNothingOrIsInvisible) {
    const GroupCase c = GetParam();
    // The holder stretches over the canvas, so front keeps its place when it is parented without
    // its world pose. As a later sibling of back, it also keeps front on top.
    engine::Node* holder =
        ui.Rect("Holder", ui.canvasNode, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->GetNode();
    front->GetNode()->SetParent(holder, false);
    auto* group = holder->AddComponent<engine::CanvasGroup>();
    group->blocksRaycasts = c.blocksRaycasts;
    group->alpha = c.alpha;
    EXPECT_EQ(Hit({60, 0}), c.frontHit ? front : static_cast<engine::Graphic*>(back));
}

// An alpha of 0.05 still stops the pointer, but an alpha of 0 lets it through even though the
// group blocks ray casts.
INSTANTIATE_TEST_SUITE_P(Groups, GroupRaycasting,
                         ::testing::Values(GroupCase{true, 1.0f, true}, GroupCase{true, 0.05f, true},
                                           GroupCase{false, 1.0f, false}, GroupCase{true, 0.0f, false}));

TEST_F(Raycasting, HitsTheRotatedRectangle) {
    UiImage* bar = ui.Image("Bar", ui.canvasNode, {0, 300});
    bar->GetRectTransform()->SetSizeDelta({200, 40});
    bar->GetNode()->SetLocalEulerAngles({0, 0, 90});
    // Turned by 90 degrees, the 200 x 40 bar covers x from -20 to 20 and y from 200 to 400. The
    // first point is inside only because of the turn, and the second would be inside only without
    // it.
    EXPECT_EQ(Hit({0, 380}), bar);
    EXPECT_EQ(Hit({80, 300}), nullptr);
}

TEST_F(Raycasting, HigherSortOrderCanvasWinsOverAllRayCasters) {
    engine::Node* popupNode = ui.engine.GetScene().CreateNode("Popup");
    popupNode->AddComponent<engine::Canvas>()->sortOrder = 10;
    popupNode->AddComponent<engine::GraphicRaycaster>();
    UiImage* popup = ui.Image("Sheet", popupNode, {0, 0}, 600);

    EXPECT_EQ(Hit({60, 0}), popup);
    popupNode->GetComponent<engine::Canvas>()->sortOrder = -1;
    EXPECT_EQ(Hit({60, 0}), front);

    std::vector<RaycastResult> all;
    engine::EventSystem::RaycastAll(Screen({60, 0}), all);
    // Each ray caster reports its topmost graphic alone, so back is absent although it is also
    // under the point.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].graphic, front);
    EXPECT_EQ(all[1].graphic, popup);
}

class WorldCanvas : public Raycasting {
protected:
    void SetUp() override {
        engine::Node* camNode = ui.engine.GetScene().CreateNode("CityCamera");
        camera = camNode->AddComponent<engine::Camera>();
        camera->fieldOfView = 60;
        // A 200 x 200 panel 1 world unit wide, 10 units ahead of the camera and 2 to the right: its
        // centre is on screen pixel (436.3, 480), about 42 pixels either way.
        panelCanvasNode = ui.engine.GetScene().CreateNode("PanelCanvas");
        panelCanvasNode->SetPosition({2, 0, 10});
        panelCanvasNode->SetLocalScale(0.005f);
        auto* canvas = panelCanvasNode->AddComponent<engine::Canvas>();
        canvas->renderMode = engine::RenderMode::WorldSpace;
        canvas->worldCamera = camera;
        canvas->GetRectTransform()->SetSizeDelta({200, 200});
        panel = ui.Image("Panel", panelCanvasNode, {0, 0}, 200);
        standard = panelCanvasNode->AddComponent<engine::GraphicRaycaster>();
    }
    engine::Camera* camera = nullptr;
    engine::Node* panelCanvasNode = nullptr;
    UiImage* panel = nullptr;
    engine::GraphicRaycaster* standard = nullptr;
    // This is canvas point (332, 0), right of front's edge at 150, so neither image of the base
    // fixture covers the panel here.
    const glm::vec2 onPanel{436, 480};
};

TEST_F(WorldCanvas, IsHitThroughItsEventCamera) {
    RaycastResult hit;
    ASSERT_TRUE(engine::EventSystem::Raycast(onPanel, hit));
    EXPECT_EQ(hit.graphic, panel);
    // The distance is the depth along the camera's view. The straight line to the panel at (2, 0,
    // 10) would be about 10.2.
    EXPECT_NEAR(hit.distance, 10, 1e-3f);
    EXPECT_FALSE(engine::EventSystem::Raycast(onPanel + glm::vec2(0, 50), hit));

    // Screen-space UI is drawn over the world: it wins where both are under the pointer.
    UiImage* over = ui.Image("Over", ui.canvasNode, {330, 0}, 100);
    ASSERT_TRUE(engine::EventSystem::Raycast(onPanel, hit));
    EXPECT_EQ(hit.graphic, over);
    over->GetNode()->SetActive(false);

    camera->GetNode()->SetEulerAngles({0, 180, 0}); // looking away: the panel is behind the camera
    EXPECT_FALSE(engine::EventSystem::Raycast(onPanel, hit));
}

TEST_F(WorldCanvas, NamesItsEventCameraByPathWhenNoneIsSet) {
    // A main camera looking the other way: the fallback would miss the panel.
    engine::Node* mainNode = ui.engine.GetScene().CreateNode("Main");
    mainNode->SetTag("MainCamera");
    mainNode->SetEulerAngles({0, 180, 0});
    mainNode->AddComponent<engine::Camera>();
    engine::Node* rig = ui.engine.GetScene().CreateNode("Rig");
    // Keeping the world pose leaves the camera aimed at the panel, so only the lookup path
    // changes.
    camera->GetNode()->SetParent(rig, true);
    auto* canvas = panelCanvasNode->GetComponent<engine::Canvas>();
    canvas->worldCamera = nullptr;
    RaycastResult hit;
    struct Case {
        const char* path;
        bool hits;
    };
    for (const Case& c : {Case{"", false}, Case{"Rig/Nowhere", false}, Case{"Rig/CityCamera", true}}) {
        canvas->eventCamera = c.path;
        EXPECT_EQ(engine::EventSystem::Raycast(onPanel, hit), c.hits) << c.path;
    }
    EXPECT_EQ(canvas->EventCamera(), camera);
}

TEST_F(WorldCanvas, SubclassCanRejectHitsBeyondTheFarPlane) {
    // Left on, the standard ray caster would still report the panel and hide the rejection.
    standard->SetEnabled(false);
    auto* farCheck = panelCanvasNode->AddComponent<FarPlaneRaycaster>();
    RaycastResult hit;
    EXPECT_TRUE(engine::EventSystem::Raycast(onPanel, hit));
    // The panel is 10 deep, so a far plane at 9 rejects it.
    camera->farClipPlane = 9;
    EXPECT_FALSE(farCheck->Raycast(onPanel, hit));
    EXPECT_FALSE(engine::EventSystem::Raycast(onPanel, hit));
}

} // namespace
