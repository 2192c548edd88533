/*
 * Checks that the camera's field of view is chosen from the screen's proportions and is still in
 * place after two seconds of driving.
 */
#include "BattleFixture.h"

namespace {

TEST(BattleCameraCtrl, TallerScreensGetAWiderFieldOfView) {
    struct Case {
        int width, height;
        float fov;
    };
    // Width over height decides, not size: 0.5625 gives 30, 0.5 down to 0.4 gives 38, 0.375 and
    // 0.333 give 42.
    for (const Case c : {Case{1080, 1920, 30}, Case{540, 960, 30}, Case{720, 1440, 38}, Case{1080, 2400, 38},
                         Case{1080, 2700, 38}, Case{1080, 2880, 42}, Case{1080, 3240, 42}})
        EXPECT_EQ(CameraCtrl::FieldOfViewFor(c.width, c.height), c.fov) << c.width << "x" << c.height;
}

class BattleCameraCtrlBoot : public BattleFixture {};

TEST_F(BattleCameraCtrlBoot, TheBootSetsTheFieldOfViewAndTheControllerKeepsItWhileFollowing) {
    // Set before the boot, which logs the ratio: 1080 / 2700 = 0.4.
    engine::Screen::SetSize(1080, 2700);
    Boot();
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "分辨率比例：0.4"));
    Start();
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(GameCam()->fieldOfView, 38.0f);
}

} // namespace
