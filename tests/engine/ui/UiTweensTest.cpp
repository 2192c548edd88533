/*
 * Runs fades and fill tweens on a live canvas and checks the values after a known number of 1/60
 * second frames.
 */
#include "UiTestScene.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"

#include <gtest/gtest.h>

namespace {

class UiTweens : public ::testing::Test {
protected:
    UiTestScene ui;
    // Built through ui, so it must stay declared after it.
    engine::UiImage* image = ui.Image("Bar", ui.canvasNode, {0, 0});
};

TEST_F(UiTweens, GroupFadeRunsToItsEnd) {
    auto* group = ui.canvasNode->AddComponent<engine::CanvasGroup>();
    engine::DoFade(*group, 0.0f, 0.5f).SetEase(engine::Ease::Linear);
    // Sixteen ticks are about 0.27 s of a 0.5 s linear fade, near halfway.
    ui.Tick(16); // the first frame takes the start value
    EXPECT_GT(group->alpha, 0.4f);
    EXPECT_LT(group->alpha, 0.6f);
    ui.Tick(30);
    EXPECT_EQ(group->alpha, 0.0f);
}

TEST_F(UiTweens, GraphicFadeKeepsTheColour) {
    image->color = {0.2f, 0.4f, 0.6f, 1.0f};
    const engine::Tween fade = engine::DoFade(*image, 0.25f, 0.2f);
    ui.Tick(3);
    image->SetRGB({1, 0, 0}); // changed while fading: the fade touches only alpha
    ui.Tick(30);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(image->color, glm::vec4(1, 0, 0, 0.25f));
}

TEST_F(UiTweens, FillAmountTweenIsClamped) {
    image->SetFillAmount(0.5f);
    engine::DoFillAmount(*image, 2.0f, 0.1f);
    // Twenty ticks outlast the 0.1 s tween; its target 2.0 ends as 1.0.
    ui.Tick(20);
    EXPECT_EQ(image->FillAmount(), 1.0f);
}

} // namespace
