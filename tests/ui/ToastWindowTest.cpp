/*
 * Follows a toast through its life: text shown, a timed stay, the Close animation, then removal
 * from the open windows. All toasts share one window, so a new text replaces the old one and
 * restarts the timer, while a separate history keeps every message. A toast with a button also
 * holds a mask and closes on a press. The waits are chosen to fall on either side of each change,
 * so altering the timings means altering them too.
 */
#include "UiFixture.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "ui/MaskItemView.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The shipped toast template.
class UiToastWindow : public UiFixture {
protected:
    void SetUp() override { ASSERT_NE(ToastWindow::Instance(), nullptr); }

    static ToastWindow& Tip() { return *ToastWindow::Instance(); }
    static bool IsOpen() { return WindowMgr::Instance().IsOpen("ToastWindow"); }
    static bool Visible() { return Tip().GetNode()->ActiveSelf(); }
};

TEST_F(UiToastWindow, ShowsItsTextThenPlaysCloseAndLeavesHalfASecondLater) {
    EXPECT_EQ(Tip().GetNode()->Parent(), Panel("TipsPanel"));
    // The payload fills the {0} placeholder, giving "Wave 3 cleared".
    Tip().ShowTip(false, "Wave {0} cleared", Payload(3));
    EXPECT_EQ(Tip().txtTitle->GetText(), "Wave 3 cleared");
    EXPECT_FALSE(Tip().btnClose->GetNode()->ActiveSelf());
    EXPECT_EQ(Tip().mask, nullptr);
    Wait(1.4f);
    EXPECT_TRUE(IsOpen());
    EXPECT_EQ(Tip().m_anim->CurrentStateInfo().IsName("Show"), true);
    // The two waits bracket the start of closing, between 1.4 s and 1.6 s. The next ones look
    // mid-fade at about 1.85 s and after the end at about 2.15 s.
    Wait(0.2f);
    EXPECT_TRUE(Tip().m_anim->CurrentStateInfo().IsName("Close"));
    EXPECT_TRUE(IsOpen());
    Wait(0.25f);
    EXPECT_LT(Tip().m_anim->GetNode()->GetComponent<engine::CanvasGroup>()->alpha, 0.7f)
        << "it fades as it leaves";
    Wait(0.3f);
    EXPECT_FALSE(IsOpen());
    EXPECT_FALSE(Visible());
    EXPECT_EQ(ToastWindow::ShownTips(), (std::vector<std::string>{"Wave 3 cleared"}));
}

TEST_F(UiToastWindow, WithItsButtonItForcesAMaskAndThePressClosesIt) {
    Tip().ShowTip(true, "Not AD Ready,Please Wait!");
    ASSERT_NE(Tip().mask, nullptr);
    EXPECT_TRUE(Tip().btnClose->GetNode()->ActiveSelf());
    Tick();
    Tip().btnClose->onClick.Invoke();
    Tick();
    EXPECT_TRUE(Tip().delayPending) << "closing starts on the next frame";
    Wait(0.6f);
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(Tip().mask, nullptr) << "the mask goes with the toast";
    // Views may stay in the list after use, so their state is checked, not the list's size.
    for (const auto& view : WindowMgr::Instance().maskItemViewList) EXPECT_EQ(view->State, UIMaskState::None);
}

TEST_F(UiToastWindow, ManyToastsAtOnceShareOneWindowAndTheLastTextRestartsTheTimer) {
    for (int i = 1; i <= 5; ++i) Tip().ShowTip(false, "Tip {0}", Payload(i));
    Wait(1.0f);
    Tip().ShowTip(false, "Last");
    // Two seconds have now passed since the first five texts but only one since the last, so the
    // toast is open only because the timer restarted.
    Wait(1.0f);
    EXPECT_TRUE(IsOpen()) << "the timer restarted with the last text";
    EXPECT_EQ(Tip().txtTitle->GetText(), "Last");
    EXPECT_EQ(WindowMgr::Instance().OpenList(), (std::vector<std::string>{"ToastWindow"}));
    Wait(1.2f);
    EXPECT_FALSE(IsOpen());
    // Five numbered tips and "Last": sharing one window does not merge entries in the history.
    EXPECT_EQ(ToastWindow::ShownTips().size(), 6u);

    // Shown again after it left, it comes back and leaves again.
    Tip().ShowTip(false, "Again");
    EXPECT_TRUE(Visible());
    Wait(2.2f);
    EXPECT_FALSE(IsOpen());
    EXPECT_FALSE(Visible());
}

TEST_F(UiToastWindow, ALongMessageShowsInLinesThatFitTheBox) {
    const std::string message = "The save is in use by another copy of the game: progress will not be saved.";
    Tip().ShowTip(false, message);
    EXPECT_EQ(ToastWindow::ShownTips().back(), message) << "the history keeps the message as said";
    const std::string& shown = Tip().txtTitle->GetText();
    std::string joined = shown;
    std::replace(joined.begin(), joined.end(), '\n', ' ');
    EXPECT_EQ(joined, message) << "only spaces become line breaks";
    std::size_t lines = 0;
    // Without a further break, find returns npos and min cuts it to the text's size. Start then
    // becomes size + 1 and ends the loop, so the last line is counted too.
    for (std::size_t start = 0; start <= shown.size(); ++lines) {
        const std::size_t end = std::min(shown.find('\n', start), shown.size());
        EXPECT_LE(end - start, 34u) << shown;
        start = end + 1;
    }
    // The message has 75 characters, more than two lines of 34 can hold, so three is the fewest
    // possible.
    EXPECT_EQ(lines, 3u) << shown;
    Tip().ShowTip(false, "Wave 3 cleared");
    EXPECT_EQ(Tip().txtTitle->GetText(), "Wave 3 cleared");
}

} // namespace
