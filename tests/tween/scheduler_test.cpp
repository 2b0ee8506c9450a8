// Methods run by name after a delay or repeatedly, cancelled by name, dying with their
// component; and one callback order across the scheduler and the tweens within a frame.
#include "TweenFixture.h"

namespace tweentest {

// Drives a component's named calls through the engine's clock and checks which ones ran, in what
// order and at what time. The fixture gives one node a component whose methods only record
// themselves, and a test defines further methods when a callback has to cancel, destroy or
// schedule something. Nothing runs until the engine is stepped, so each test schedules first,
// steps, then reads the record. Many tests step well past the last expected call, so that one
// which should have been dropped would show up.
struct Screen : Component {};

struct SchedulerTest : TweenTest {
  Node* node = nullptr;
  Screen* screen = nullptr;
  void SetUp() override {
    TweenTest::SetUp();
    node = make("screen");
    screen = node->addComponent<Screen>();
    for (const char* name : {"showLogo", "Timer", "other"}) screen->defineMethod(name, rec(name));
  }
  int count(const std::string& name) const {
    return static_cast<int>(std::count_if(fired.begin(), fired.end(), [&](const auto& f) { return f.first == name; }));
  }
};

TEST_F(SchedulerTest, InvokeRunsOnceAfterTheDelay) {
  screen->invoke("showLogo", 0.8f);
  EXPECT_TRUE(screen->isInvoking("showLogo"));
  EXPECT_TRUE(screen->isInvoking());
  EXPECT_FALSE(screen->isInvoking("Timer"));
  // 0.75 s stops short of the call; the next step takes the clock to 0.8125 s, yet the recorded
  // time must be 0.8, the due time and not the frame's end.
  engine.step(0.75f);
  EXPECT_TRUE(fired.empty());
  engine.step(0.0625f);
  EXPECT_EQ(names(), (std::vector<std::string>{"showLogo"}));
  EXPECT_NEAR(timeOf("showLogo"), 0.8, 1e-6);
  EXPECT_FALSE(screen->isInvoking());
  run(2);
  EXPECT_EQ(count("showLogo"), 1);
}

TEST_F(SchedulerTest, RepeatingCallRunsOncePerElapsedIntervalEvenInABigFrame) {
  struct Case {
    float delay;
    float frame;
    int expected;
  };
  // With delay 0.5 the calls fall at 0.5, 1.5 and 2.5, so one due exactly at the end of the run
  // counts. Delay 0 gives 0, 1 and 2; delay 1 gives 1 and 2 in either frame size.
  const Case cases[] = {{1, 2.5f, 2}, {0.5f, 2.5f, 3}, {1, 1.0f / 60, 2}, {0, 2.5f, 3}};
  for (const Case& c : cases) {
    fired.clear();
    screen->invokeRepeating("Timer", c.delay, 1);
    run(2.5, c.frame);
    EXPECT_EQ(count("Timer"), c.expected) << "delay " << c.delay << " frame " << c.frame;
    for (size_t i = 1; i < fired.size(); ++i) EXPECT_NEAR(fired[i].second - fired[i - 1].second, 1.0, 1e-5);
    // Without this the repeat would go on into the next case and spoil its count.
    screen->cancelInvoke("Timer");
    run(3);
    EXPECT_EQ(count("Timer"), c.expected);
  }
}

TEST_F(SchedulerTest, CancelByNameOrAll) {
  screen->invokeRepeating("Timer", 1, 1);
  screen->invoke("showLogo", 1.5f);
  screen->invoke("other", 1.5f);
  screen->cancelInvoke("showLogo");
  EXPECT_FALSE(screen->isInvoking("showLogo"));
  EXPECT_TRUE(screen->isInvoking("Timer"));
  run(2);
  EXPECT_EQ(count("Timer"), 2);
  EXPECT_EQ(count("other"), 1);
  screen->cancelInvoke();
  EXPECT_FALSE(screen->isInvoking());
  run(3);
  // Timer at 1 s, other at 1.5 s, Timer at 2 s; the three seconds after the second cancel add
  // nothing.
  EXPECT_EQ(names(), (std::vector<std::string>{"Timer", "other", "Timer"}));
}

TEST_F(SchedulerTest, AMethodCancellingItsOwnRepeatStopsIt) {
  int runs = 0;
  screen->defineMethod("countdown", [&] {
    if (++runs == 3) screen->cancelInvoke("countdown");
  });
  screen->invokeRepeating("countdown", 0, 0.5f);
  // Runs fall at 0, 0.5 and 1.0 s, and the third cancels; the remaining four seconds of the frame
  // would otherwise hold eight more.
  engine.step(5);  // one frame: stopping must work inside it too
  EXPECT_EQ(runs, 3);
  EXPECT_FALSE(screen->isInvoking("countdown"));
}

TEST_F(SchedulerTest, CallsDieWithTheirComponent) {
  screen->invokeRepeating("Timer", 0.5f, 0.5f);
  screen->invoke("showLogo", 1);
  // Timer has run at 0.5 s, so its next run and showLogo are both still waiting, due at 1 s, when
  // the node goes.
  engine.step(0.75f);
  EXPECT_EQ(count("Timer"), 1);
  node->destroy();
  EXPECT_EQ(engine.scheduler().pendingCount(), 0u);  // at once, before the sweep
  run(3);
  EXPECT_EQ(count("Timer"), 1);
  EXPECT_EQ(count("showLogo"), 0);
}

TEST_F(SchedulerTest, AMethodDestroyingItsNodeEndsItsOtherCalls) {
  screen->defineMethod("close", [&] {
    fired.emplace_back("close", tw.now());
    node->destroy();
  });
  screen->invoke("close", 1);
  screen->invoke("showLogo", 1);  // due at the same time, made later
  engine.step(2);
  EXPECT_EQ(names(), (std::vector<std::string>{"close"}));
}

TEST_F(SchedulerTest, UnknownMethodLogsOneWarningAndIsDropped) {
  // No method has this name. The repeat would fall due six times in the three seconds, so a single
  // warning shows that it is dropped, not tried again.
  screen->invokeRepeating("Tiemr", 0.5f, 0.5f);
  run(3);
  EXPECT_EQ(log.warnings().size(), 1u);
  ASSERT_FALSE(log.warnings().empty());
  EXPECT_NE(log.warnings()[0].find("Tiemr"), std::string::npos);
  EXPECT_FALSE(screen->isInvoking());
}

TEST_F(SchedulerTest, ZeroIntervalRunsOnceWithAWarning) {
  // A repeat with no interval would stay due at the same instant and the frame could never get
  // past it, so it counts as a single call.
  screen->invokeRepeating("Timer", 0.25f, 0);
  run(2);
  EXPECT_EQ(count("Timer"), 1);
  EXPECT_EQ(log.warnings().size(), 1u);
}

TEST_F(SchedulerTest, AStillScreenKnowsHowLongUntilItsNextCall) {
  EXPECT_TRUE(std::isinf(engine.scheduler().secondsToNextCall()));  // nothing to wake for
  screen->invokeRepeating("Timer", 1, 1);                           // a countdown's second
  screen->invoke("showLogo", 2.5f);
  EXPECT_NEAR(engine.scheduler().secondsToNextCall(), 1, 1e-6);
  // Timer ran at 1 s and is next due at 2 s, 0.75 s away. Once it is cancelled, showLogo at 2.5 s
  // is the nearest, 1.25 s away.
  engine.step(1.25f);
  EXPECT_NEAR(engine.scheduler().secondsToNextCall(), 0.75, 1e-6);
  screen->cancelInvoke("Timer");
  EXPECT_NEAR(engine.scheduler().secondsToNextCall(), 1.25, 1e-6);
  node->destroy();  // calls die with their component: nothing left to wait for
  EXPECT_TRUE(std::isinf(engine.scheduler().secondsToNextCall()));
}

TEST_F(SchedulerTest, CallbacksOfTweensAndSchedulerRunInDueTimeThenCreationOrder) {
  // The same work in 1/60 s frames and in one 2.5 s frame gives the same order.
  std::vector<std::string> reference;
  for (const float frame : {1.0f / 60, 2.5f}) {
    fired.clear();
    Node* n = make("card");
    screen->defineMethod("A", rec("A"));
    screen->defineMethod("chain", [&] {
      fired.emplace_back("chain", tw.now());
      tw.delayedCall(0, rec("made-by-chain"));  // due now: after the work already due now
      screen->invoke("A", 0.1f);
    });
    Tween& seq = tw.sequence(n);
    seq.insertCallback(0.7f, rec("seq@0.7")).insertCallback(2.0f, rec("seq@2.0"));
    screen->invoke("A", 0.7f);               // same time as seq@0.7, made after it
    screen->invokeRepeating("Timer", 1, 1);  // 1.0 and 2.0; made before the call below
    tw.delayedCall(2.0f, rec("call@2.0"));
    tw.delayedCall(0.5f, rec("call@0.5"));
    tw.moveLocalX(n, 100, 1.2f).onComplete(rec("move@1.2"));
    screen->invoke("chain", 1.5f);
    run(2.5, frame);
    // Chain runs at 1.5 s and its second A at 1.6 s. Three callbacks share 2.0 s and follow
    // creation order: the sequence, the repeat, then the delayed call. The repeat keeps its place
    // from when it was first made, although it has already run once.
    const std::vector<std::string> expected{"call@0.5",      "seq@0.7", "A",       "Timer", "move@1.2", "chain",
                                            "made-by-chain", "A",       "seq@2.0", "Timer", "call@2.0"};
    EXPECT_EQ(names(), expected) << "frame " << frame;
    for (size_t i = 1; i < fired.size(); ++i) EXPECT_LE(fired[i - 1].second, fired[i].second + 1e-9);
    // Clears up for the second pass: the repeat would otherwise carry on into it, and the
    // zero-length step lets the destroyed node be swept without moving the clock.
    screen->cancelInvoke();
    n->destroy();
    engine.step(0);
  }
}

}  // namespace tweentest
