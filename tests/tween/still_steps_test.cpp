// A still screen's rest replayed after the window slept through it: the clock reaches the
// same time as step by step, each call runs at its due time, the step a call falls due in
// and every step after something starts moving go alone, and a paused game's rest costs
// almost nothing.
#include "TweenFixture.h"

#include "engine/core/FixedStep.h"

namespace tweentest {

// Records the frame lengths its node's updates see.
struct FrameWatch : Component {
  std::vector<float> frames;
  void update(float dt) override { frames.push_back(dt); }
};

struct StillStepsTest : TweenTest {
  Node* node = make("screen");
  FrameWatch* watch = node->addComponent<FrameWatch>();
  void SetUp() override {
    TweenTest::SetUp();
    engine.step(0);  // starts the watch
    watch->frames.clear();
  }
};

TEST_F(StillStepsTest, ACountdownRestKeepsItsSecondsAndTheClockInFewFrames) {
  watch->defineMethod("Timer", rec("Timer"));
  watch->invokeRepeating("Timer", 1, 1);
  const uint64_t before = engine.frameCount();
  const int frames = engine.stepStill(5 * kStepsPerSecond);
  EXPECT_NEAR(engine.time(), 5.0, 1e-4);
  EXPECT_EQ(names(), (std::vector<std::string>(5, "Timer")));
  for (size_t i = 0; i < fired.size(); ++i) EXPECT_NEAR(fired[i].second, static_cast<double>(i + 1), 1e-5);
  // Each second: one frame up to the step the call falls due in, then that step alone.
  EXPECT_LE(frames, 5 * 2);
  EXPECT_EQ(engine.frameCount() - before, static_cast<uint64_t>(frames));
  for (float dt : watch->frames) EXPECT_LE(dt, 1.0f + 1e-6f);
}

TEST_F(StillStepsTest, OnceACallStartsSomethingMovingEveryStepGoesAlone) {
  watch->defineMethod("open", [this] { tw.moveLocalX(node, 100, 10).onComplete(rec("moved")); });
  watch->invoke("open", 2);
  engine.stepStill(4 * kStepsPerSecond);
  EXPECT_NEAR(engine.time(), 4.0, 1e-4);
  // After the call (due at 2 s): two seconds of single steps, as the window would draw them.
  ASSERT_GE(watch->frames.size(), 2u * kStepsPerSecond);
  for (size_t i = watch->frames.size() - 2 * kStepsPerSecond; i < watch->frames.size(); ++i)
    EXPECT_FLOAT_EQ(watch->frames[i], static_cast<float>(kFixedStep)) << "frame " << i;
  // Before it, far fewer frames than steps.
  EXPECT_LT(watch->frames.size(), 2u * kStepsPerSecond + 20);
  EXPECT_GT(node->localPosition().x, 0);
}

TEST_F(StillStepsTest, APausedGameRestsWithoutItsClockMoving) {
  engine.setTimeScale(0);
  const int frames = engine.stepStill(60 * kStepsPerSecond);
  EXPECT_EQ(engine.time(), 0.0);
  EXPECT_NEAR(engine.realTime(), 60.0, 1e-3);
  EXPECT_EQ(frames, 60);
}

TEST_F(StillStepsTest, WhileATweenIsActiveEveryStepGoesAlone) {
  tw.delayedCall(5, rec("later"));  // a tween in flight: something is moving
  EXPECT_EQ(engine.stepStill(30), 30);
  EXPECT_TRUE(fired.empty());
}

}  // namespace tweentest
