#include "ui/SafeAdapt.h"
#include "UiFixture.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace {

TEST(SafeAdaptAnchors, AScreenFractionBecomesTheSameFractionOfTheSafeRectangle) {
    const engine::SafeInsets notch{90, 10, 60, 30}; // top, right, bottom, left
    const struct {
        glm::vec2 anchor;
        glm::vec2 expected;
    } cases[] = {
        {{0, 0}, {30.0f / 540, 60.0f / 960}},
        {{1, 1}, {530.0f / 540, 870.0f / 960}},
        {{0.5f, 0.5f}, {280.0f / 540, 465.0f / 960}},
        {{0, 1}, {30.0f / 540, 870.0f / 960}},
    };
    for (const auto& c : cases) {
        const glm::vec2 got = SafeAdapt::InSafeArea(c.anchor, {540, 960}, notch);
        EXPECT_NEAR(got.x, c.expected.x, 1e-6f) << c.anchor.x << "," << c.anchor.y;
        EXPECT_NEAR(got.y, c.expected.y, 1e-6f) << c.anchor.x << "," << c.anchor.y;
    }
    // No insets, or no screen yet: the anchor as authored.
    EXPECT_EQ(SafeAdapt::InSafeArea({0.25f, 0.75f}, {540, 960}, {}), glm::vec2(0.25f, 0.75f));
    EXPECT_EQ(SafeAdapt::InSafeArea({0.25f, 0.75f}, {0, 0}, notch), glm::vec2(0.25f, 0.75f));
    // A window shrunk below its insets: every anchor meets at the inner edge, none crosses over.
    const engine::SafeInsets wide{500, 300, 500, 300};
    EXPECT_EQ(SafeAdapt::InSafeArea({0, 0}, {540, 960}, wide),
              SafeAdapt::InSafeArea({1, 1}, {540, 960}, wide));
}

class SafeAdaptLayout : public UiFixture {
protected:
    ~SafeAdaptLayout() override { engine::Screen::SetSafeArea({}); }

    engine::RectTransform* Add(const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 size) {
        engine::Node* node = engine.GetScene().CreateNode(name, Panel("NormalPanel"));
        auto* rect = node->AddComponent<engine::RectTransform>();
        rect->SetAnchors(anchorMin, anchorMax);
        rect->SetPivot(anchorMax);
        rect->SetSizeDelta(size);
        node->AddComponent<SafeAdapt>();
        return rect;
    }
};

// At 540 x 960 a canvas unit of the 1080 x 1920 reference is half a pixel: a 90 px inset is 180 units.
TEST_F(SafeAdaptLayout, ElementsKeepInsideTheInsetsAndFollowThemWhenTheyChange) {
    engine::Screen::SetSafeArea({90, 0, 60, 0});
    engine::RectTransform* full = Add("Full", {0, 0}, {1, 1}, {0, 0});
    engine::RectTransform* corner = Add("Corner", {1, 1}, {1, 1}, {100, 100});
    Tick();
    EXPECT_EQ(full->Size(), glm::vec2(1080, 1920 - 300));
    const glm::vec2 cornerAt = corner->AnchoredPosition();
    const glm::vec3 inset = corner->GetNode()->LocalPosition();

    engine::Screen::SetSafeArea({});
    Tick();
    EXPECT_EQ(full->Size(), glm::vec2(1080, 1920));
    // The authored offset stays; the anchor point moves up by the inset that went.
    EXPECT_EQ(corner->AnchoredPosition(), cornerAt);
    EXPECT_FLOAT_EQ(corner->GetNode()->LocalPosition().y - inset.y, 180.0f);
    EXPECT_FLOAT_EQ(corner->GetNode()->LocalPosition().x, inset.x);
}

} // namespace
