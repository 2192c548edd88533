/*
 * Checks a health bar that runs its fill towards a new value and colours it from a gradient.
 * RefreshHp takes the target fraction and a duration: zero sets the fill at once and hides the
 * bar, while a longer time shows it and moves the fill as the engine ticks. A new refresh or a
 * recycling ends the running fill. Init has to come first, with the child nodes in place, because
 * it looks up the fill image by path.
 */
#include "units/HealthBar.h"
#include "core/CoreFixture.h"
#include "engine/scene/Node.h"
#include "engine/ui/UiImage.h"

#include <glm/geometric.hpp>

#include <vector>

namespace {

// Builds the bar under a "Zombie" owner, so tests can hide, turn or recycle the owner and see what
// the bar does. Init runs last, once the image and gradient are set.
class UnitsHealthBar : public CoreFixture {
protected:
    UnitsHealthBar() {
        engine::Scene& scene = engine.GetScene();
        engine::Node* zombie = scene.CreateNode("Zombie");
        engine::Node* node = scene.CreateNode("Health Bar", zombie);
        engine::Node* bg = scene.CreateNode("imgBg", scene.CreateNode("Progress Bar HP", node));
        fill = scene.CreateNode("imgFill", bg)->AddComponent<engine::UiImage>();
        bar = node->AddComponent<HealthBar>();
        // Red when empty, green when full.
        bar->HpGradient.times = {0.0f, 1.0f};
        bar->HpGradient.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}};
        bar->Init();
    }

    // Reads the bar's own active flag, which doesn't change when the owner is hidden.
    bool Shown() const { return bar->GetNode()->ActiveSelf(); }

    HealthBar* bar = nullptr;
    engine::UiImage* fill = nullptr;
};

TEST_F(UnitsHealthBar, TimeZeroSetsTheFillAtOnceAndHidesTheBar) {
    bar->RefreshHp(0.5f, 0.0f);
    EXPECT_FALSE(Shown());
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.5f);
    Tick(10);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.5f);
}

TEST_F(UnitsHealthBar, AHitShowsTheBarAndRunsTheFillDownInItsColour) {
    bar->RefreshHp(0.5f, 0.1f);
    EXPECT_TRUE(Shown());
    // No frame has run yet, so the fill still stands at full.
    EXPECT_FLOAT_EQ(fill->FillAmount(), 1.0f);
    // The run takes 0.1 s, or 6 frames; three ticks stop partway, and the six that follow go past
    // its end.
    Tick(3);
    const float mid = fill->FillAmount();
    EXPECT_GT(mid, 0.5f);
    EXPECT_LT(mid, 1.0f);
    // The colour follows the fill at every step.
    EXPECT_FLOAT_EQ(fill->color.r, 1.0f - mid);
    EXPECT_FLOAT_EQ(fill->color.g, mid);
    Tick(6);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(fill->color.r, 0.5f);
    EXPECT_FLOAT_EQ(fill->color.g, 0.5f);
    // Reaching the target doesn't hide the bar.
    EXPECT_TRUE(Shown());
}

TEST_F(UnitsHealthBar, TheFillIsLinearInTime) {
    bar->RefreshHp(0.0f, 1.0f);
    // Gets past the start of the run, so that the samples compared below come from frames that
    // each move the fill by 1/60.
    Tick(2);
    std::vector<float> fills;
    for (int i = 0; i < 10; ++i) {
        fills.push_back(fill->FillAmount());
        Tick();
    }
    for (std::size_t i = 1; i < fills.size(); ++i) EXPECT_NEAR(fills[i - 1] - fills[i], 1.0f / 60.0f, 1e-4f);
}

TEST_F(UnitsHealthBar, ANewRefreshReplacesTheRunningFill) {
    bar->RefreshHp(0.2f, 1.0f);
    Tick(3);
    bar->RefreshHp(0.8f, 0.1f);
    // Two seconds outlast the replaced run as well, which would have pulled the fill to 0.2 had it
    // gone on.
    Tick(120);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.8f);

    // A reset to full while a hit is still running stays full.
    bar->RefreshHp(0.1f, 1.0f);
    Tick(3);
    bar->RefreshHp(1.0f, 0.0f);
    Tick(120);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 1.0f);
    EXPECT_FALSE(Shown());
}

TEST_F(UnitsHealthBar, RecycleStopsTheFill) {
    bar->RefreshHp(0.0f, 1.0f);
    Tick(3);
    bar->Recycle();
    const float stopped = fill->FillAmount();
    Tick(120);
    EXPECT_FLOAT_EQ(fill->FillAmount(), stopped);
}

// The zombie dies mid-run and goes back to the pool without its owner stopping the bar.
TEST_F(UnitsHealthBar, ABarRecycledWithItsOwnerIsLeftAloneByItsOldRun) {
    ObjectPool::Instance().Init();
    engine::Node* zombie = bar->GetNode()->Parent();
    bar->RefreshHp(0.0f, 1.0f);
    Tick(3);
    // Only the owner is handed to the pool and Recycle is never called on the bar, so the running
    // fill has to notice by itself. The values are read after this call and must not change.
    ObjectPool::Instance().Recycle(zombie, true);
    const float pooled = fill->FillAmount();
    const glm::vec4 colour = fill->color;
    Tick(120);
    EXPECT_FLOAT_EQ(fill->FillAmount(), pooled);
    EXPECT_EQ(fill->color, colour);
}

TEST_F(UnitsHealthBar, ABarHiddenWithItsOwnerFinishesItsRun) {
    bar->RefreshHp(0.5f, 0.1f);
    Tick(2);
    // Hiding, unlike recycling, doesn't end the run: with 2 of its 6 frames done it still reaches
    // 0.5, ready for when the owner is shown again.
    bar->GetNode()->Parent()->SetActive(false);
    Tick(10);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(fill->color.g, 0.5f);
}

TEST_F(UnitsHealthBar, FacesTheBattleCamera) {
    engine::Node* rig = engine.GetScene().CreateNode("CameraCtrl");
    engine::Node* camera = engine.GetScene().CreateNode("GameCamera", rig);
    camera->SetEulerAngles({30, 20, 0});
    bar->GetNode()->Parent()->SetEulerAngles({0, 135, 0});
    // Called again because the fixture's Init ran before this camera existed.
    bar->Init();
    bar->OnUpdate();
    // Compares directions, not positions: the bar looks the same way as the camera, whatever the
    // owner's turn of 135 degrees.
    EXPECT_NEAR(glm::distance(bar->GetNode()->Forward(), camera->Forward()), 0.0f, 1e-5f);
}

TEST_F(UnitsHealthBar, WithoutAFillImageItSaysSoAndStillShowsAndHides) {
    engine::Node* plain = engine.GetScene().CreateNode("Health Bar");
    auto* broken = plain->AddComponent<HealthBar>();
    broken->Init();
    EXPECT_TRUE(log.Has(engine::LogLevel::Error,
                        "HealthBar: Health Bar has no \"Progress Bar HP/imgBg/imgFill\"; HealthBar is off"));
    // Without the image there is no fill to run, but the duration still decides whether the node
    // is shown.
    broken->RefreshHp(0.5f, 0.1f);
    EXPECT_TRUE(plain->ActiveSelf());
    broken->RefreshHp(1.0f, 0.0f);
    EXPECT_FALSE(plain->ActiveSelf());
}

TEST(UnitsColorGradient, InterpolatesBetweenKeysAndHoldsTheEnds) {
    ColorGradient g;
    // A gradient without keys gives opaque white.
    EXPECT_EQ(g.Evaluate(0.3f), glm::vec4(1.0f));
    g.times = {0.25f, 0.75f};
    g.colors = {{0, 0, 0, 1}, {1, 0.5f, 0, 0}};
    struct Case {
        float t;
        glm::vec4 expected;
    };
    // 0.5 lies halfway between the keys at 0.25 and 0.75, so each channel, alpha included, is the
    // mean of the two colours. 0 and 1 lie outside and take the nearest key.
    for (const Case& c : {Case{0.0f, {0, 0, 0, 1}}, Case{0.5f, {0.5f, 0.25f, 0, 0.5f}},
                          Case{0.75f, {1, 0.5f, 0, 0}}, Case{1.0f, {1, 0.5f, 0, 0}}}) {
        const glm::vec4 got = g.Evaluate(c.t);
        EXPECT_NEAR(glm::distance(got, c.expected), 0.0f, 1e-6f) << c.t;
    }
}

} // namespace
