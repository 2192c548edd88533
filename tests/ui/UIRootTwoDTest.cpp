/*
 * Checks how the UI root adapts to the screen: it turns the aspect ratio into a width or height
 * match, passes that to the scalers of all four panels, and caps the frame rate. The first test
 * calls the calculation and the refresh directly, while the second lets frames run so that the
 * root notices a new size by itself.
 */
#include "UiFixture.h"

#include <cmath>

namespace {

using UiUIRootTwoD = UiFixture;

TEST_F(UiUIRootTwoD, TheMatchFollowsTheWidthOnPhonesAndTheHeightOnWideScreens) {
    struct Case {
        int width, height;
        float match;
    };
    // The unclamped rows fit 5 x (width / height - 0.56): 0.5625 gives 0.0125 and 0.75 gives 0.95.
    // A ratio of 0.8 would give 1.2 and 0.45 would give -0.55, so those rows end at 1 and 0.
    const Case cases[] = {
        {1080, 1920, 0.0125f},                     // 9:16
        {1536, 2048, 0.95f},                       // 3:4 tablet
        {1200, 1500, 1.0f},                        // 0.8, clamped
        {1080, 2400, 0.0f},                        // tall phone, clamped
        {540, 960, 0.0125f},   {1920, 1080, 1.0f}, // a desktop window turned landscape
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(UIRootTwoD::MatchFor(c.width, c.height), c.match, 1e-4f) << c.width << "x" << c.height;
        engine::Screen::SetSize(c.width, c.height);
        // Called by hand because no frame is ticked in this loop.
        UIRootTwoD::Instance().RefreshRatios();
        for (const char* panel : {"NormalPanel", "ModalPanel", "TipsPanel", "SystemPanel"})
            EXPECT_NEAR(Panel(panel)->GetComponent<engine::CanvasScaler>()->MatchWidthOrHeight(), c.match,
                        1e-4f)
                << panel << " at " << c.width << "x" << c.height;
    }
}

TEST_F(UiUIRootTwoD, FindsItsCanvasesCapsTheFrameRateAndFollowsAResize) {
    UIRootTwoD& root = UIRootTwoD::Instance();
    EXPECT_EQ(root.normalCanvas, Panel("NormalPanel")->GetComponent<engine::Canvas>());
    EXPECT_EQ(root.systemCanvas, Panel("SystemPanel")->GetComponent<engine::Canvas>());
    // The target is the refresh rate up to a ceiling of 60: 50 stays 50, and 120 becomes 60.
    engine::Screen::SetRefreshRate(50);
    root.InitCanvas();
    EXPECT_EQ(engine::Screen::TargetFrameRate(), 50);
    engine::Screen::SetRefreshRate(120);
    root.InitCanvas();
    EXPECT_EQ(engine::Screen::TargetFrameRate(), 60);
    // Screen settings are global and the fixture's destructor restores only the size, so the rate
    // is put back here.
    engine::Screen::SetRefreshRate(60);

    // Two frames after creation the system panel's size is known: the reference width at 9:16.
    Tick(3);
    // The size is in canvas units: at 540 x 960 both axes scale by 0.5, so 540 / 0.5 gives 1080
    // whatever the match is.
    EXPECT_NEAR(UIRootTwoD::windowScale.x, 1080.0f, 0.5f);
    EXPECT_NEAR(UIRootTwoD::windowScale.y, 1920.0f, 0.5f);

    engine::Screen::SetSize(1536, 2048);
    Tick();
    EXPECT_NEAR(Panel("TipsPanel")->GetComponent<engine::CanvasScaler>()->MatchWidthOrHeight(), 0.95f, 1e-4f);
}

} // namespace
