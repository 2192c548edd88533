/*
 * Writes two JSON templates to temporary assets, loads them by path and checks the nodes built
 * from them. Component types are registered before the templates are loaded. The tests then follow
 * a template through instantiation, parenting or cloning, and compare local positions with those
 * the anchors should give. No frame is ticked before the checks.
 */
#include "UiTestScene.h"

#include "engine/assets/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "support/TempAssets.h"

#include <gtest/gtest.h>

namespace {

// The fill amount of 2 is out of range on purpose, and the button carries a z position besides its
// anchored layout. Both have checks of their own below.
constexpr const char* kWindow = R"({
  "name": "Win_Test",
  "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                 {"type": "CanvasGroup", "alpha": 0.5, "blocksRaycasts": false}],
  "children": [
    {"name": "Root", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                     "sizeDelta": [0, 0]}],
     "children": [
       {"name": "btnOk", "position": [0, 0, 3],
        "components": [{"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
                        "sizeDelta": [300, 120], "anchoredPosition": [0, 40]},
                       {"type": "UiImage", "color": "#FF000080", "imageType": 1, "fillAmount": 2, "raycastTarget": true},
                       {"type": "Button", "interactable": false}]},
       {"name": "txtTitle", "active": false,
        "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                        "sizeDelta": [-40, 200], "anchoredPosition": [0, -10]},
                       {"type": "Text", "text": "Wave Reached\n<size=100>{0}</size>", "fontSize": 40,
                        "alignment": 4}]}
     ]}
  ]
})";

// The canvas is nested under a plain node and has its own size, so its child can be laid out
// without a screen canvas above it.
constexpr const char* kBuilding = R"({
  "name": "Build",
  "children": [
    {"name": "Canvas", "position": [0, 4, 0], "scale": 0.01,
     "components": [{"type": "Canvas", "renderMode": 1}, {"type": "RectTransform", "sizeDelta": [200, 100]}],
     "children": [
       {"name": "unlock", "active": false,
        "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                        "sizeDelta": [50, 20], "anchoredPosition": [10, -10]}]}
     ]}
  ]
})";

class UiTemplates : public ::testing::Test {
protected:
    void SetUp() override {
        // The templates name their components by type string, so the types have to be known before
        // a template is instantiated.
        engine::RegisterUiComponents();
        assets.WriteFile("ui/Win_Test.json", kWindow);
        assets.WriteFile("Prefab/Build.json", kBuilding);
    }

    UiTestScene ui;
    test::TempAssets assets;
};

// A window template carries its layout and graphics; parented under a canvas it lays out from it,
// inactive parts included.
TEST_F(UiTemplates, WindowTemplateLaysOutUnderItsCanvas) {
    const engine::Template* t = engine::Assets::LoadTemplate("ui/Win_Test");
    ASSERT_NE(t, nullptr);
    engine::Node* win = engine::Assets::Instantiate(*t, nullptr);
    ASSERT_NE(win, nullptr);
    // Switched off before it is parented, so the positions below show that layout does not depend
    // on the window being active.
    win->SetActive(false);
    win->SetParent(ui.canvasNode, false);

    engine::Node* ok = win->Find("Root/btnOk");
    ASSERT_NE(ok, nullptr);
    // The root fills the 1080 x 1920 canvas, so the bottom edge is at -960 and the button sits at
    // -920. Layout decides x and y, while z = 3 comes from the template.
    EXPECT_EQ(ok->LocalPosition(), glm::vec3(0, -960 + 40, 3));
    auto* image = ok->GetComponent<engine::UiImage>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->color, glm::vec4(1, 0, 0, 128 / 255.0f));
    EXPECT_EQ(image->type, engine::ImageType::Filled);
    // The template's 2 comes out as 1, so loading applies the same limit as the setter.
    EXPECT_EQ(image->FillAmount(), 1.0f);
    EXPECT_FALSE(ok->GetComponent<engine::Button>()->interactable);
    EXPECT_FALSE(win->GetComponent<engine::CanvasGroup>()->blocksRaycasts);

    engine::Node* title = win->Find("Root/txtTitle");
    EXPECT_EQ(title->LocalPosition().y, 960 - 10);
    // Stretched across the width with a size delta of -40, the title is 1080 - 40 = 1040 wide.
    EXPECT_EQ(title->GetComponent<engine::RectTransform>()->Size(), glm::vec2(1040, 200));
    auto* text = title->GetComponent<engine::Text>();
    EXPECT_EQ(text->alignment, engine::TextAnchor::MiddleCenter);
    ASSERT_EQ(text->Runs().size(), 2u);
    // Run 0 is the first line, "Wave Reached"; the placeholder is a run of its own because of its
    // line break and size tag.
    EXPECT_EQ(text->Runs()[1].text, "{0}");
    EXPECT_EQ(text->Runs()[1].fontSize, 100);
}

TEST_F(UiTemplates, CloneKeepsTheAnchoredLayoutUnderAnotherParent) {
    engine::Node* win =
        engine::Assets::Instantiate(*engine::Assets::LoadTemplate("ui/Win_Test"), ui.canvasNode);
    engine::Node* ok = win->Find("Root/btnOk");
    // Moves the button away from the template's {0, 40}, so the clone has to copy the live node
    // and not the template.
    ok->GetComponent<engine::RectTransform>()->SetAnchoredPosition({25, 60});
    engine::RectTransform* box =
        ui.Rect("Box", ui.canvasNode, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400}, {});

    engine::Node* copy = engine::Assets::Clone(*ok, box->GetNode());
    EXPECT_EQ(copy->GetComponent<engine::RectTransform>()->AnchoredPosition(), glm::vec2(25, 60));
    // The anchor is the bottom centre of the new parent, which for a box 400 high is y = -200,
    // giving -140. The button's z is copied along.
    EXPECT_EQ(copy->LocalPosition(), glm::vec3(25, -200 + 60, 3));
}

// A world-space canvas deep inside a 3D template lays out its children, hidden ones too.
TEST_F(UiTemplates, WorldCanvasInsideA3DTemplateLaysOutAtOnce) {
    engine::Node* build = engine::Assets::Instantiate(*engine::Assets::LoadTemplate("Prefab/Build"), nullptr);
    ASSERT_NE(build, nullptr);
    engine::Node* canvasNode = build->Find("Canvas");
    EXPECT_EQ(canvasNode->LocalPosition(), glm::vec3(0, 4, 0)); // placed by its node, not by a layout
    // The canvas is 200 x 100, so its top-left corner is (-100, 50) and the offset {10, -10} gives
    // (-90, 40). The canvas scale of 0.01 does not enter, because local positions are in canvas
    // units.
    EXPECT_EQ(build->Find("Canvas/unlock")->LocalPosition(), glm::vec3(-100 + 10, 50 - 10, 0));
}

} // namespace
