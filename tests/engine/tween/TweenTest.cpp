#include "TweenFixture.h"

#include "engine/log/LogCapture.h"
#include "engine/time/Time.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <string>

#include <vector>

namespace {

using engine::Tween;

class TweenValue : public TweenFixture {
protected:
    Tween FloatTo(float end, float duration) {
        return Tween::To<float>([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    float value = 0.0f;
};

TEST_F(TweenValue, ScaledTweenFollowsTheTimeScaleAndUnscaledDoesNot) {
    engine::Time::SetTimeScale(0.5f);
    std::int64_t scaledDone = 0, unscaledDone = 0;
    float unscaledValue = 0.0f;
    FloatTo(1.0f, 0.5f).SetEase(engine::Ease::Linear).OnComplete([&] {
        scaledDone = engine::Time::FrameCount();
    });
    Tween::To<float>([&] { return unscaledValue; }, [&](float v) { unscaledValue = v; }, 1.0f, 0.5f)
        .SetUpdate(true)
        .OnComplete([&] { unscaledDone = engine::Time::FrameCount(); });
    Run(15);
    EXPECT_NEAR(value, 0.25f, 1e-4f); // a quarter of a second of game time
    Run(60);
    EXPECT_EQ(unscaledDone, 30);
    EXPECT_EQ(scaledDone, 60);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenValue, DefaultEaseIsOutQuad) {
    FloatTo(1.0f, 1.0f);
    Run(30);
    EXPECT_NEAR(value, 0.75f, 1e-4f);
}

TEST_F(TweenValue, StartValueIsTakenAfterTheDelayUnlessFromIsSet) {
    FloatTo(10.0f, 1.0f).SetDelay(0.5f).SetEase(engine::Ease::Linear);
    float other = 0.0f;
    Tween::To<float>([&] { return other; }, [&](float v) { other = v; }, 10.0f, 1.0f)
        .From(5.0f)
        .SetEase(engine::Ease::Linear);
    Run(15);
    value = 4.0f; // set during the delay: the tween starts from here
    Run(15 + 30);
    EXPECT_NEAR(value, 4.0f + 6.0f * 0.5f, 1e-3f);
    EXPECT_NEAR(other, 5.0f + 5.0f * 1.0f, 1e-3f);
}

TEST_F(TweenValue, KillStopsWithoutCompletingAndADeadHandleIsHarmless) {
    int completed = 0;
    Tween t = FloatTo(1.0f, 1.0f).OnComplete([&] { ++completed; });
    Run(30);
    const float reached = value;
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    Run(60);
    EXPECT_EQ(value, reached);
    EXPECT_EQ(completed, 0);

    // The slot is reused by the next tween; the old handle must not reach it.
    float other = 0.0f;
    Tween next = Tween::To<float>([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f);
    t.Kill();
    t.Pause();
    EXPECT_TRUE(next.IsPlaying());
    Run(60);
    EXPECT_EQ(other, 1.0f);
}

TEST_F(TweenValue, KillWithCompleteJumpsToTheEndAndRunsOnCompleteOnce) {
    int completed = 0;
    Tween t = FloatTo(1.0f, 1.0f).SetLoops(-1, engine::LoopType::Yoyo).OnComplete([&] { ++completed; });
    Run(10);
    t.Kill(true);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenValue, KillFromInsideItsOwnCompletionAndStartingANewTweenThere) {
    Tween t;
    Tween follow;
    int completed = 0;
    t = FloatTo(1.0f, 0.1f).OnComplete([&] {
        ++completed;
        t.Kill();
        t.Kill();
        follow = FloatTo(2.0f, 0.1f).SetEase(engine::Ease::Linear);
    });
    Run(6);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(follow.IsActive());
    Run(7);
    EXPECT_EQ(value, 2.0f);
    EXPECT_FALSE(follow.IsActive());
}

// A window's chained open (scale up, then settle in OnComplete) closed half-way: the close tween takes
// over the node and the open's last step, with its completion, never runs.
TEST_F(TweenValue, ChainedTweenStartedInOnCompleteCanBeReplacedBeforeItEnds) {
    engine::Node& n = *node;
    std::vector<std::string> marks;
    Tween tweener = engine::DoScale(n, 1.1f, 0.5f).From(glm::vec3(0));
    tweener.OnComplete(
        [&] { tweener = engine::DoScale(n, 1.0f, 0.1f).OnComplete([&] { marks.push_back("open"); }); });
    Run(33);
    EXPECT_TRUE(tweener.IsActive());
    tweener.Kill();
    tweener = engine::DoScale(n, 0.0f, 0.5f).OnComplete([&] { marks.push_back("close"); });
    Run(60);
    EXPECT_EQ(marks, (std::vector<std::string>{"close"}));
    EXPECT_EQ(n.LocalScale(), glm::vec3(0));
}

// A completion that kills a later tween and starts a new one in the same update: the new tween must not
// take over the killed one's slot, or the stale handle would come back to life.
TEST_F(TweenValue, KillingAnotherAndStartingOneInOnCompleteKeepsHandlesApart) {
    float b = 0.0f, c = 0.0f;
    int bDone = 0;
    Tween tb, tc;
    FloatTo(1.0f, 0.1f).OnComplete([&] {
        tb.Kill();
        tc = Tween::To<float>([&] { return c; }, [&](float v) { c = v; }, 5.0f, 0.5f);
    });
    tb =
        Tween::To<float>([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f).OnComplete([&] { ++bDone; });
    Run(100);
    EXPECT_FALSE(tb.IsActive());
    EXPECT_EQ(bDone, 0);
    EXPECT_EQ(c, 5.0f);
}

// Float steps of 0.1 s sum to a hair below the float times 0.3 and 0.6: each must still end on the step
// that reaches it, not one frame late.
TEST_F(TweenValue, TenthSecondStepsReachFloatTimesOnTime) {
    std::vector<std::string> marks;
    auto mark = [&](const char* name) {
        return [&marks, name] { marks.push_back(name + ("@" + std::to_string(engine::Time::FrameCount()))); };
    };
    FloatTo(1.0f, 0.6f).SetEase(engine::Ease::Linear).OnComplete(mark("plain"));
    float delayed = 0.0f;
    Tween::To<float>([&] { return delayed; }, [&](float v) { delayed = v; }, 1.0f, 0.3f)
        .SetDelay(0.3f)
        .OnStart(mark("start"))
        .OnComplete(mark("delayed"));
    float looped = 0.0f;
    Tween::To<float>([&] { return looped; }, [&](float v) { looped = v; }, 1.0f, 0.3f)
        .SetLoops(3, engine::LoopType::Yoyo)
        .SetEase(engine::Ease::Linear)
        .OnComplete(mark("looped"));
    engine.Tick(0.1f);
    engine.Tick(0.1f);
    engine.Tick(0.1f);
    EXPECT_EQ(looped, 1.0f); // the turn of the yoyo shows the end value
    for (int i = 0; i < 7; ++i) engine.Tick(0.1f);
    EXPECT_EQ(marks, (std::vector<std::string>{"start@3", "plain@6", "delayed@6", "looped@9"}));
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(looped, 1.0f);
}

TEST_F(TweenValue, KillFromInsideOnStartAndOnUpdateStopsAtOnce) {
    Tween a, b;
    int aUpdates = 0, bUpdates = 0;
    a = FloatTo(1.0f, 1.0f).OnStart([&] { a.Kill(); }).OnUpdate([&] { ++aUpdates; });
    float other = 0.0f;
    b = Tween::To<float>([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f).OnUpdate([&] {
        ++bUpdates;
        b.Kill();
    });
    Run(5);
    EXPECT_EQ(aUpdates, 0);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(bUpdates, 1);
}

TEST_F(TweenValue, InfiniteYoyoGoesBackAndForthForever) {
    FloatTo(1.0f, 0.5f).SetEase(engine::Ease::Linear).SetLoops(-1, engine::LoopType::Yoyo);
    struct Sample {
        int frame;
        float value;
    };
    // Frames at 1/60 s: 15 = 0.25 s (up half), 30 = top, 45 = down half, 60 = bottom, 600 = 10 s.
    const Sample samples[] = {{15, 0.5f}, {30, 1.0f},  {45, 0.5f}, {60, 0.0f},
                              {75, 0.5f}, {600, 0.0f}, {615, 0.5f}};
    int frame = 0;
    for (const Sample& s : samples) {
        Run(s.frame - frame);
        frame = s.frame;
        EXPECT_NEAR(value, s.value, 1e-3f) << "frame " << s.frame;
    }
}

TEST_F(TweenValue, RestartLoopsCompleteAfterTheLastPass) {
    int completed = 0;
    FloatTo(1.0f, 0.5f).SetEase(engine::Ease::Linear).SetLoops(3).OnComplete([&] { ++completed; });
    Run(31);
    EXPECT_NEAR(value, 1.0f / 30.0f, 1e-3f); // restarted from the start value
    Run(58);
    EXPECT_EQ(completed, 0);
    Run(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenValue, PausedTweenHoldsUntilResumed) {
    Tween t = FloatTo(1.0f, 1.0f).SetEase(engine::Ease::Linear);
    Run(30);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_TRUE(t.IsActive());
    Run(100);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    t.Resume();
    Run(30);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenValue, VectorAndDoubleValues) {
    glm::vec3 v(0.0f);
    double d = 0.0;
    Tween::To<glm::vec3>([&] { return v; }, [&](glm::vec3 x) { v = x; }, glm::vec3(2, 4, 6), 1.0f)
        .SetEase(engine::Ease::Linear);
    Tween::To<double>([&] { return d; }, [&](double x) { d = x; }, 1e12 + 0.5, 1.0f).From(1e12);
    Run(30);
    EXPECT_NEAR(v.y, 2.0f, 1e-3f);
    Run(30);
    EXPECT_EQ(v, glm::vec3(2, 4, 6));
    EXPECT_EQ(d, 1e12 + 0.5); // double precision all the way
}

TEST_F(TweenValue, FromOfTheWrongKindIsReportedAndIgnored) {
    engine::LogCapture log;
    FloatTo(1.0f, 1.0f).From(glm::vec3(1.0f));
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Tween: From with 3 components on a tween of 1"));
    Run(60);
    EXPECT_EQ(value, 1.0f);
}

} // namespace
