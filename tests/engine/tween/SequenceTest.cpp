/*
 * Builds sequences from tweens, intervals and callbacks, steps the engine, and compares the
 * recorded marks. Each mark is a name with the frame it fired on, so one comparison covers order,
 * timing and count together. Append places a step after the current end, Join starts one beside
 * the step last appended, and InsertCallback uses a time counted from the start of the sequence.
 * Run goes at 60 frames to the second, which turns those times into the expected frame numbers.
 */
#include "TweenFixture.h"

#include "engine/log/LogCapture.h"
#include "engine/time/Time.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Sequence.h"

#include <string>
#include <vector>

namespace {

using engine::Sequence;
using engine::Tween;

class TweenSequence : public TweenFixture {
protected:
    // Appends "name@frame" when called.
    std::function<void()> Mark(std::string name) {
        // The frame is read when the callback fires, not when it is made. The name is copied into
        // the callback, while the marks are reached through the fixture.
        return [this, name] { marks.push_back(name + "@" + std::to_string(engine::Time::FrameCount())); };
    }
    std::vector<std::string> marks;
};

using Marks = std::vector<std::string>;

// A jump of 0.6 s with callbacks inserted at 0.4 s and 1.2 s: the last one stretches the sequence.
TEST_F(TweenSequence, InsertedCallbacksFireOnceWhenTheirTimePasses) {
    Sequence seq = Sequence::Create();
    seq.Append(engine::DoLocalJump(*node, {0, 0, -1}, 3.0f, 1, 0.6f).OnComplete(Mark("landed")));
    seq.InsertCallback(0.4f, Mark("0.4"));
    seq.InsertCallback(1.2f, Mark("1.2"));
    seq.OnComplete(Mark("done"));
    EXPECT_FLOAT_EQ(seq.Duration(), 1.2f);
    Run(200);
    // At 60 frames a second 0.4 s is frame 24, 0.6 s frame 36 and 1.2 s frame 72. Completion
    // shares the last callback's frame but comes after it.
    EXPECT_EQ(marks, (Marks{"0.4@24", "landed@36", "1.2@72", "done@72"}));
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(node->LocalPosition(), glm::vec3(0, 0, -1));
}

TEST_F(TweenSequence, OneLongStepFiresEverythingPassedInTimeOrder) {
    Sequence seq = Sequence::Create();
    seq.Append(engine::DoLocalMoveX(*node, 5.0f, 0.5f).OnComplete(Mark("moved")));
    seq.InsertCallback(0.7f, Mark("0.7"));
    seq.InsertCallback(0.3f, Mark("0.3"));
    seq.InsertCallback(0.0f, Mark("0"));
    seq.AppendInterval(0.5f);
    seq.AppendCallback(Mark("end"));
    // A single step beyond the whole sequence. The callbacks were added as 0.7, 0.3 and 0, yet
    // fire by their time, with the move's own completion at 0.5 in its place between them.
    engine.Tick(3.0f);
    EXPECT_EQ(marks, (Marks{"0@1", "0.3@1", "moved@1", "0.7@1", "end@1"}));
    EXPECT_EQ(node->LocalPosition().x, 5.0f);
}

TEST_F(TweenSequence, NestedTweensTakeTheirStartWhenReached) {
    Sequence seq = Sequence::Create();
    seq.Append(engine::DoLocalMove(*node, {1, 0, 0}, 0.25f).SetEase(engine::Ease::Linear));
    seq.Append(engine::DoLocalMove(*node, {1, 2, 0}, 0.25f).SetEase(engine::Ease::Linear));
    seq.Join(engine::DoScale(*node, 3.0f, 0.25f));
    // One frame short of the first move's 15, so x is 14/15 and the joined scale, which starts
    // with the second move, has not begun.
    Run(14);
    EXPECT_NEAR(node->LocalPosition().x, 14.0f / 15.0f, 1e-4f);
    EXPECT_EQ(node->LocalScale(), glm::vec3(1));
    Run(9);
    // The second move runs from where the first ended, not from where the node was at creation.
    EXPECT_NEAR(node->LocalPosition().x, 1.0f, 1e-5f);
    EXPECT_GT(node->LocalPosition().y, 0.5f);
    Run(7);
    EXPECT_EQ(node->LocalPosition(), glm::vec3(1, 2, 0));
    EXPECT_EQ(node->LocalScale(), glm::vec3(3));
}

TEST_F(TweenSequence, PauseMidSequenceHoldsEverythingUntilResume) {
    Sequence seq = Sequence::Create();
    seq.Append(engine::DoLocalMoveX(*node, 1.0f, 0.5f).SetEase(engine::Ease::Linear));
    seq.AppendCallback(Mark("half"));
    seq.Append(engine::DoLocalMoveX(*node, 2.0f, 0.5f).SetEase(engine::Ease::Linear));
    seq.OnComplete(Mark("done"));
    Run(15);
    seq.Pause();
    const glm::vec3 held = node->LocalPosition();
    Run(120);
    EXPECT_EQ(node->LocalPosition(), held);
    EXPECT_TRUE(marks.empty());
    seq.Resume();
    Run(45);
    // The pause after 15 frames lasts 120, so the callback due at frame 30 comes at 150 and the
    // end due at 60 comes at 180.
    EXPECT_EQ(marks, (Marks{"half@150", "done@180"}));
    EXPECT_EQ(node->LocalPosition().x, 2.0f);
}

TEST_F(TweenSequence, KilledFromItsOwnCompletionOrFromANestedCallback) {
    Sequence a = Sequence::Create();
    a.AppendInterval(0.1f).OnComplete([&] {
        marks.push_back("a done");
        a.Kill();
    });
    Sequence b = Sequence::Create();
    // Kills the sequence from inside its own step. Nothing after the first move may run: no
    // callback, no move in y, no completion. What the first move reached stays.
    b.Append(engine::DoLocalMoveX(*node, 1.0f, 0.1f).OnComplete([&] { b.Kill(); }));
    b.AppendCallback(Mark("never"));
    b.Append(engine::DoLocalMoveY(*node, 1.0f, 0.1f));
    b.OnComplete(Mark("never"));
    Run(60);
    EXPECT_EQ(marks, (Marks{"a done"}));
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_EQ(node->LocalPosition(), glm::vec3(1, 0, 0));
}

TEST_F(TweenSequence, LoopsPassTheCallbacksOncePerPass) {
    Sequence restart = Sequence::Create();
    // Both sequences last 0.5 s, or 30 frames a pass: the insert sets the end at 0.25 or 0.1 s and
    // the interval is added after it. On the way back the yoyo meets its callback at 30 + 24 = 54.
    restart.InsertCallback(0.25f, Mark("r")).AppendInterval(0.25f).SetLoops(3);
    Sequence yoyo = Sequence::Create();
    yoyo.InsertCallback(0.1f, Mark("y")).AppendInterval(0.4f).SetLoops(2, engine::LoopType::Yoyo);
    Run(200);
    // Restart passes 0.25 s at 15, 45, 75; the yoyo passes 0.1 s going out (frame 6) and coming back (frame
    // 54).
    EXPECT_EQ(marks, (Marks{"y@6", "r@15", "r@45", "y@54", "r@75"}));
}

// The soldier's jump-on at 0.1 s frames: float steps sum to a hair below 0.3, 0.6 and 1.2, and each
// callback and nested end must still come on the step that reaches it, once, also on a yoyo's way back.
TEST_F(TweenSequence, TenthSecondStepsFireEverythingOnTimeAndOnce) {
    Sequence seq = Sequence::Create();
    seq.Append(engine::DoLocalJump(*node, {0, 0, -1}, 3.0f, 1, 0.6f).OnComplete(Mark("landed")));
    seq.InsertCallback(0.3f, Mark("0.3"));
    seq.InsertCallback(1.2f, Mark("1.2"));
    seq.OnComplete(Mark("done"));
    Sequence yoyo = Sequence::Create();
    // A pass is 0.6 s, or 6 steps, with the callback in the middle. Three passes meet it at steps
    // 3, 9 and 15 and end at 18.
    yoyo.InsertCallback(0.3f, Mark("y")).AppendInterval(0.3f).SetLoops(3, engine::LoopType::Yoyo);
    yoyo.OnComplete(Mark("yoyo"));
    for (int i = 0; i < 20; ++i) engine.Tick(0.1f);
    EXPECT_EQ(marks, (Marks{"0.3@3", "y@3", "landed@6", "y@9", "1.2@12", "done@12", "y@15", "yoyo@18"}));
    EXPECT_EQ(node->LocalPosition(), glm::vec3(0, 0, -1));
}

TEST_F(TweenSequence, MisuseIsReportedAndChangesNothing) {
    engine::LogCapture log;
    Tween move = engine::DoLocalMoveX(*node, 1.0f, 0.5f);
    Sequence seq = Sequence::Create();
    seq.Append(move);
    seq.Append(move);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error,
                        "Sequence: Append of a tween that is already running or nested is ignored"));
    // A step that loops forever has no end, so nothing could ever be placed after it.
    seq.Append(engine::DoLocalMoveY(*node, 1.0f, 1.0f).SetLoops(-1));
    EXPECT_TRUE(
        log.Has(engine::LogLevel::Error, "Sequence: Append of a tween that loops forever is ignored"));
    // The refused Kill must leave the nested move running: x still reaches 1 below.
    move.Kill();
    EXPECT_TRUE(
        log.Has(engine::LogLevel::Warning, "Tween: a tween inside a sequence is killed with its sequence"));
    // The first frame starts the sequence, and from then on its steps are fixed. The mark "late"
    // is therefore never recorded.
    Run(1);
    seq.AppendCallback(Mark("late"));
    EXPECT_TRUE(
        log.Has(engine::LogLevel::Error, "Sequence: AppendCallback after the sequence started is ignored"));
    Run(40);
    EXPECT_EQ(node->LocalPosition().x, 1.0f);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(move.IsActive());
    EXPECT_TRUE(marks.empty());
}

} // namespace
