/*
 * Feeds pointer and wheel events into the static Input functions and reads back touches, the mouse
 * button, pinch and scroll. An event changes the state at once, so a test can query it right after
 * the call. NextFrame then closes the frame: it clears per-frame values such as deltas and press
 * or release flags, and drops touches that have ended. What a test proves therefore depends on
 * where its events stand relative to NextFrame.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

namespace {

using engine::Input;
using engine::TouchPhase;

class InputFrames : public ::testing::Test {
protected:
    // What the engine does between frames.
    static void NextFrame() { Input::EndFrame(); }
};

TEST_F(InputFrames, TouchPhasesFollowTheFinger) {
    Input::PointerDown(3, {10, 10});
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    NextFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::PointerMove(3, {10, 10}); // no change of position is no move
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::PointerMove(3, {14, 13});
    // Moves add up within a frame: (4, 3) and then (2, 5) give a delta of (6, 8) from where the
    // frame began.
    Input::PointerMove(3, {16, 18});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(6, 8));
    NextFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0, 0));
    // An ended touch stays in the list until the frame closes, so its last phase can still be
    // read.
    Input::PointerUp(3, {16, 18});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    NextFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputFrames, PrimaryPointerIsTheFirstTouch) {
    Input::PointerDown(0, {100, 200});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    NextFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));

    Input::PointerDown(1, {300, 300}); // a second finger leaves the pointer alone
    Input::PointerMove(1, {310, 300});
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(100, 200));
    Input::PointerMove(0, {120, 200});
    EXPECT_EQ(Input::MousePosition(), glm::vec2(120, 200));
    NextFrame();

    Input::PointerUp(1, {310, 300});
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    NextFrame();
    // The release carries a position too: the pointer ends at (130, 200) though no move reported
    // it.
    Input::PointerUp(0, {130, 200});
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(130, 200));
}

TEST_F(InputFrames, TapWithinOneFrameIsPressedAndReleased) {
    Input::PointerDown(0, {5, 5});
    Input::PointerUp(0, {5, 5});
    // Both flags last until the frame ends, so a tap that begins and finishes between two frames
    // is not lost, while the held state is already false.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    NextFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

// Lifting the first finger hands the pointer to the next one as a new press, so a drag continues
// from where that finger is instead of jumping.
TEST_F(InputFrames, NextTouchTakesOverThePointerAsAPress) {
    Input::PointerDown(0, {100, 100});
    Input::PointerDown(1, {400, 400});
    NextFrame();
    Input::PointerUp(0, {100, 100});
    // Only the release shows in this frame; the other finger's press follows in the next, so a
    // full up comes before the new down.
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    NextFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(400, 400));
    NextFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
}

TEST_F(InputFrames, PinchIsTheChangeOfDistanceBetweenTwoTouches) {
    Input::PointerDown(0, {100, 100});
    Input::PointerDown(1, {200, 100});
    EXPECT_EQ(Input::PinchDelta(), 0.0f); // no earlier distance on the frame a finger lands
    NextFrame();
    EXPECT_EQ(Input::PinchDelta(), 0.0f);
    Input::PointerMove(1, {230, 100});
    Input::PointerMove(0, {90, 100});
    // The fingers were 100 apart and are now 230 - 90 = 140 apart.
    EXPECT_FLOAT_EQ(Input::PinchDelta(), 40.0f);
    NextFrame();
    Input::PointerMove(1, {150, 100});
    // From 140 down to 150 - 90 = 60.
    EXPECT_FLOAT_EQ(Input::PinchDelta(), -80.0f);
    Input::Scroll(3); // the wheel does not add to a touch pinch
    EXPECT_FLOAT_EQ(Input::PinchDelta(), -80.0f);
}

TEST_F(InputFrames, WheelStandsInForPinchWithoutTwoTouches) {
    Input::Scroll(1.5f);
    EXPECT_FLOAT_EQ(Input::PinchDelta(), 1.5f * Input::WheelPinchPixels);
    Input::PointerDown(0, {10, 10});
    Input::Scroll(-2.5f);
    // Scrolls within a frame add up: 1.5 - 2.5 = -1. One touch has no distance to measure, so the
    // wheel still supplies the pinch.
    EXPECT_FLOAT_EQ(Input::ScrollDelta(), -1.0f);
    EXPECT_FLOAT_EQ(Input::PinchDelta(), -1.0f * Input::WheelPinchPixels);
    NextFrame();
    EXPECT_EQ(Input::PinchDelta(), 0.0f);
}

} // namespace
