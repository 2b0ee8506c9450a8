// Tween values over time: moves, delays, eases, sequences, loops, hops, punches, shakes,
// fills and fades, and the time scale.
#include "TweenFixture.h"

#include "engine/ui/Image.h"

namespace tweentest {

TEST_F(TweenTest, MoveFollowsTheClockAndCompletesOnce) {
  Node* n = make();
  int done = 0;
  // Linear easing makes the samples plain fractions of the target: 0.25 s of 1 s gives (25, 10),
  // and 0.75 s gives x = 75.
  tw.moveLocal(n, {100, 40, 0}, 1).setEase(Ease::Linear).onComplete([&] { ++done; });
  engine.step(0.25f);
  EXPECT_NEAR(n->localPosition().x, 25, 1e-3);
  EXPECT_NEAR(n->localPosition().y, 10, 1e-3);
  EXPECT_TRUE(tw.isTweening(n));
  engine.step(0.5f);
  EXPECT_NEAR(n->localPosition().x, 75, 1e-3);
  // This step takes the clock to 1.25 s, past the 1 s length. The exact comparison that follows
  // checks that the node lands on the target itself and is not carried on to x = 125.
  engine.step(0.5f);
  EXPECT_EQ(n->localPosition(), (Vec3{100, 40, 0}));
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(tw.isTweening(n));
  EXPECT_EQ(tw.activeCount(), 0u);
  // A further second after the end shows that a finished tween is gone from the manager and cannot
  // call its callback again.
  engine.step(1);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, DelayWaitsAndStartValueIsReadWhenTheTweenStarts) {
  Node* n = make();
  tw.moveLocalX(n, 110, 1).setEase(Ease::Linear).setDelay(0.5f);
  engine.step(0.25f);
  EXPECT_EQ(n->localPosition().x, 0);
  n->setLocalPosition(10, 7);  // moved by someone else during the delay
  engine.step(0.75f);          // 0.5 s into the move
  // Halfway from 10 to 110 is 60. A start value captured when the tween was created would have
  // been 0, and x would be 55 here.
  EXPECT_NEAR(n->localPosition().x, 60, 1e-3);
  EXPECT_EQ(n->localPosition().y, 7);  // an x move leaves y alone
}

TEST_F(TweenTest, WorldMoveAndRelativeMove) {
  Node* parent = make("p");
  parent->setLocalPosition(100, 100);
  parent->setLocalScale(2);
  Node* child = make("c", parent);
  // The target is in world space while the node sits under a moved and scaled parent, so the tween
  // has to end at a local value that differs from the one passed in.
  tw.move(child, {300, 100, 0}, 1).setEase(Ease::Linear);
  Node* other = make("o");
  other->setLocalPosition(5, 5);
  // With setRelative the vector is an offset from the start value, so (5, 5) plus (10, 0) ends at
  // (15, 5). Without it the node would end at (10, 0).
  tw.moveLocal(other, {10, 0, 0}, 1).setRelative().setEase(Ease::Linear);
  engine.step(1);
  EXPECT_NEAR(child->worldPosition().x, 300, 1e-3);
  EXPECT_NEAR(child->localPosition().x, 100, 1e-3);  // (300 - 100) / 2
  EXPECT_EQ(other->localPosition(), (Vec3{15, 5, 0}));
}

// Checks each curve at its two ends and just before the end, then chosen curves at points whose
// value can be worked out by hand, then the range of the curves that overshoot or bounce.
TEST_F(TweenTest, EasesStartAtZeroEndAtOneAndHaveTheirShape) {
  const Ease all[] = {Ease::Linear,  Ease::InSine,    Ease::OutSine,   Ease::InOutSine, Ease::InQuad,
                      Ease::OutQuad, Ease::InOutQuad, Ease::InCubic,   Ease::OutCubic,  Ease::InOutCubic,
                      Ease::InBack,  Ease::OutBack,   Ease::InOutBack, Ease::OutBounce, Ease::OutElastic};
  for (Ease e : all) {
    EXPECT_NEAR(easeValue(e, 0), 0, 1e-5) << static_cast<int>(e);
    EXPECT_NEAR(easeValue(e, 1), 1, 1e-5) << static_cast<int>(e);
    // A curve could return 1 at exactly t = 1 through a special case and still be far off just
    // before it. Sampling at 0.999 catches such a snap, which would show as a jerk in the last
    // frame.
    EXPECT_NEAR(easeValue(e, 0.999f), 1, 0.05) << static_cast<int>(e);  // no jump at the end
  }
  struct Mid {
    Ease e;
    float t;
    float v;
  };
  // The values follow from the formulas: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, InOutQuad at 0.25
  // is 2 * 0.25 * 0.25 = 0.125, and OutSine at 1/3 is the sine of 30 degrees, 0.5.
  const Mid mids[] = {{Ease::Linear, 0.3f, 0.3f},       {Ease::InQuad, 0.5f, 0.25f},    {Ease::OutQuad, 0.5f, 0.75f},
                      {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InCubic, 0.5f, 0.125f},  {Ease::OutCubic, 0.5f, 0.875f},
                      {Ease::InOutSine, 0.5f, 0.5f},    {Ease::OutSine, 1.0f / 3, 0.5f}};
  for (const Mid& m : mids) EXPECT_NEAR(easeValue(m.e, m.t), m.v, 1e-5) << static_cast<int>(m.e);
  // The overshooting eases really overshoot; the bounce never does.
  EXPECT_GT(easeValue(Ease::OutBack, 0.7f), 1);
  // An In curve winds up at its beginning, so its overshoot shows as a value below 0 early on, not
  // as one above 1.
  EXPECT_LT(easeValue(Ease::InBack, 0.2f), 0);
  EXPECT_GT(easeValue(Ease::OutElastic, 0.15f), 1);
  for (float t = 0; t <= 1; t += 0.01f) EXPECT_LE(easeValue(Ease::OutBounce, t), 1.0f + 1e-6f);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  Node* n = make();
  tw.moveLocalX(n, 100, 1);
  engine.step(0.5f);
  // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75, hence 75. A linear default would give 50, so
  // this value tells the two apart.
  EXPECT_NEAR(n->localPosition().x, 75, 1e-3);
}

TEST_F(TweenTest, SequenceHandsLeftOverTimeToTheNextStep) {
  Node* n = make();
  Tween& seq = tw.sequence(n);
  seq.append(tw.moveLocalX(n, 100, 1).setEase(Ease::Linear).onComplete(rec("first")))
      .append(tw.moveLocalX(n, 0, 1).setEase(Ease::Linear))
      .onComplete(rec("seq"));
  // The first move uses 1 s of this step and the other 0.5 s goes to the second move, which is
  // then halfway from 100 back to 0. Dropping the rest at the boundary would leave x at 100.
  engine.step(1.5f);  // one frame across the boundary
  EXPECT_NEAR(n->localPosition().x, 50, 1e-3);
  ASSERT_EQ(fired.size(), 1u);
  // The callback is stamped with the moment the first move ended, 1.0 s, and not with the end of
  // the frame at 1.5 s.
  EXPECT_DOUBLE_EQ(timeOf("first"), 1.0);
  engine.step(0.5f);
  EXPECT_NEAR(n->localPosition().x, 0, 1e-3);
  EXPECT_EQ(names(), (std::vector<std::string>{"first", "seq"}));
  EXPECT_NEAR(timeOf("seq"), 2.0, 1e-9);
}

TEST_F(TweenTest, SequenceLayoutAppendJoinInsertPrependIntervalsAndCallbacks) {
  // Same timeline in small frames and in one big frame: same times, same order.
  for (const float frame : {1.0f / 60, 3.0f}) {
    // Both passes share one engine and one record of fired callbacks, so the record is emptied and
    // a new node made before the second frame size is tried.
    fired.clear();
    Node* n = make();
    Tween& seq = tw.sequence(n);
    seq.append(tw.moveLocalX(n, 100, 1).setEase(Ease::Linear).onComplete(rec("move")));
    // The joined scale starts together with the move and ends halfway through it, so it adds
    // nothing to the length of the sequence.
    seq.join(tw.scale(n, 2.0f, 0.5f).setEase(Ease::Linear).onComplete(rec("scale")));
    seq.insertCallback(0.25f, rec("inserted"));
    // This callback falls due at the very moment the move ends. The expected order below also
    // fixes the tie: the move's own completion comes first.
    seq.appendCallback(rec("appended"));
    seq.prependInterval(0.5f);  // everything above moves back by 0.5 s
    seq.prepend(tw.fade(n, 0.5f, 0.25f).setEase(Ease::Linear).onComplete(rec("fade")));  // and by 0.25 s more
    seq.appendInterval(0.5f);
    // Added after both prepends, so nothing shifts it and it stays at 0. The callback put at 0.25
    // earlier was moved by 0.5 and 0.25 and now fires at 1.0.
    seq.insertCallback(0, rec("zero"));
    seq.onComplete(rec("done"));
    // The 0.25 s fade, the 0.5 s interval, the 1 s move and the closing 0.5 s interval add up to
    // 2.25 s.
    EXPECT_NEAR(seq.duration(), 2.25, 1e-6);
    run(3.0, frame);
    const std::vector<std::string> order{"zero", "fade", "inserted", "scale", "move", "appended", "done"};
    EXPECT_EQ(names(), order) << "frame " << frame;
    const double at[] = {0, 0.25, 1.0, 1.25, 1.75, 1.75, 2.25};
    // Times are taken relative to the first callback, due at 0, because the engine's clock keeps
    // running from one pass to the next. The bound of 7 keeps the index inside the table when the
    // check of the names has already failed.
    for (size_t i = 0; i < fired.size() && i < 7; ++i)
      EXPECT_NEAR(fired[i].second - fired[0].second, at[i], 1e-5) << fired[i].first << " frame " << frame;
    EXPECT_EQ(n->localPosition().x, 100);
    EXPECT_EQ(n->localScale().x, 2);
    EXPECT_EQ(n->color().a, 0.5f);
  }
}

TEST_F(TweenTest, ChainedStepsContinueFromEachOther) {
  // The pop: scale 0 -> 1.1 -> 1; the second step starts where the first ended.
  Node* n = make();
  n->setLocalScale(0);
  Tween& seq = tw.sequence(n);
  seq.appendInterval(0.5f)
      .append(tw.scale(n, 1.1f, 0.2f).setEase(Ease::Linear))
      .append(tw.scale(n, 1.0f, 0.2f).setEase(Ease::Linear));
  // 0.5 s of waiting and 0.1 s of a 0.2 s growth: half of 1.1 is 0.55.
  engine.step(0.6f);
  EXPECT_NEAR(n->localScale().x, 0.55, 1e-4);
  // Now 0.1 s into the second step, halfway from 1.1 to 1. Had that step read its start value when
  // it was created, at scale 0, the result would be 0.5.
  engine.step(0.2f);
  EXPECT_NEAR(n->localScale().x, 1.05, 1e-4);
  engine.step(0.2f);
  EXPECT_EQ(n->localScale(), (Vec3{1, 1, 1}));
}

TEST_F(TweenTest, LoopsRestartYoyoIncremental) {
  struct Case {
    LoopType type;
    float at125;
    float end;
  };
  // At 1.25 s the second loop is a quarter done: Restart is at 25 again, Yoyo is on its way back
  // at 75, and Incremental has added 25 to the 100 already covered.
  const Case cases[] = {{LoopType::Restart, 25, 100}, {LoopType::Yoyo, 75, 0}, {LoopType::Incremental, 125, 200}};
  for (const Case& c : cases) {
    fired.clear();
    Node* n = make();
    tw.moveLocalX(n, 100, 1).setEase(Ease::Linear).setLoops(2, c.type).onComplete(rec("done"));
    engine.step(1.25f);
    EXPECT_NEAR(n->localPosition().x, c.at125, 1e-3) << static_cast<int>(c.type);
    EXPECT_TRUE(fired.empty());
    engine.step(1.0f);
    EXPECT_NEAR(n->localPosition().x, c.end, 1e-3) << static_cast<int>(c.type);
    ASSERT_EQ(fired.size(), 1u);
    // The clock is not reset between cases. Each case runs for 2.25 s, so the current time less
    // 2.25 is its start, and completion is due 2.0 s after that, once both loops are over.
    EXPECT_NEAR(fired[0].second - (engine.time() - 2.25), 2.0, 1e-5);
  }
}

TEST_F(TweenTest, EndlessLoopsKeepRunning) {
  Node* n = make();
  int done = 0;
  tw.moveLocalX(n, 100, 1).setEase(Ease::Linear).setLoops(-1, LoopType::Yoyo).onComplete([&] { ++done; });
  // Ten full passes and half of the eleventh, which runs forward, put x at 50. Completion must not
  // be reported at the end of a pass, since an endless tween has no last one.
  run(10.5);
  EXPECT_NEAR(n->localPosition().x, 50, 0.5);
  EXPECT_TRUE(tw.isTweening(n));
  EXPECT_EQ(done, 0);
}

TEST_F(TweenTest, LoopingSequenceRewindsAndRunsItsCallbackEveryLoop) {
  // The chest pulse: up to 1.05 in 0.6 s and back in 0.6 s, without end.
  Node* n = make();
  int beats = 0;
  Tween& seq = tw.sequence(n);
  seq.append(tw.scale(n, 1.05f, 0.6f).setEase(Ease::Linear))
      .append(tw.scale(n, 1.0f, 0.6f).setEase(Ease::Linear))
      .insertCallback(0.6f, [&] { ++beats; })
      .setLoops(-1)
      .setId("ChestRepeatTween");
  engine.step(0.3f);
  EXPECT_NEAR(n->localScale().x, 1.025, 1e-4);
  engine.step(1.2f);  // 1.5 s: 0.3 s into the second loop
  EXPECT_NEAR(n->localScale().x, 1.025, 1e-4);
  EXPECT_EQ(beats, 1);  // the second beat is due at 1.8 s
  run(2.1);             // 3.6 s: end of the third loop
  // Beats fall at 0.6, 1.8 and 3.0 s and the next is due at 4.2 s, so a rounding error in the
  // summed frames near 3.6 s cannot change the count.
  EXPECT_EQ(beats, 3);
  EXPECT_NEAR(n->localScale().x, 1.0, 1e-3);
}

TEST_F(TweenTest, YoyoSequencePlaysBackward) {
  Node* n = make();
  Tween& seq = tw.sequence(n);
  seq.append(tw.moveLocalX(n, 100, 1).setEase(Ease::Linear)).append(tw.moveLocalY(n, 50, 1).setEase(Ease::Linear));
  seq.setLoops(2, LoopType::Yoyo);
  // One pass takes 2 s, so 2.5 s is 0.5 s into the return and matches 1.5 s of the forward pass: x
  // finished at 100, y halfway at 25.
  engine.step(2.5f);  // back half: y returns first
  EXPECT_NEAR(n->localPosition().x, 100, 1e-3);
  EXPECT_NEAR(n->localPosition().y, 25, 1e-3);
  // 3.5 s matches 0.5 s of the forward pass. The y move has been undone completely before x starts
  // back.
  engine.step(1.0f);
  EXPECT_NEAR(n->localPosition().x, 50, 1e-3);
  EXPECT_NEAR(n->localPosition().y, 0, 1e-3);
  engine.step(1.0f);
  EXPECT_EQ(n->localPosition(), (Vec3{0, 0, 0}));
  EXPECT_FALSE(tw.isTweening(n));
}

TEST_F(TweenTest, NestedSequencesRunTheirCallbacksOnEveryInnerLoop) {
  Node* n = make();
  // The inner sequence is given no node of its own; the outer one takes it in as a single step
  // with both of its loops, 1 s in all.
  Tween& inner = tw.sequence();
  inner.append(tw.moveLocalX(n, 10, 0.5f).setEase(Ease::Linear)).insertCallback(0.25f, rec("inner")).setLoops(2);
  inner.onComplete(rec("inner-done"));
  Tween& outer = tw.sequence(n);
  outer.appendInterval(0.5f)
      .append(inner)
      .append(tw.delayedCall(0.25f, rec("call")))
      .append(tw.moveLocalY(n, 20, 0.5f).setEase(Ease::Linear).setDelay(0.25f))
      .onComplete(rec("outer-done"));
  // 0.5 interval + 2 * 0.5 inner loops + 0.25 call + 0.25 delay + 0.5 move = 2.5 s.
  EXPECT_NEAR(outer.duration(), 2.5, 1e-6);  // a child's delay is part of its place in the sequence
  engine.step(1.6f);
  EXPECT_NEAR(n->localPosition().x, 10, 1e-3);  // the inner loop restarted from 0 at 1.0 s
  engine.step(1.0f);
  EXPECT_EQ(names(), (std::vector<std::string>{"inner", "inner", "inner-done", "call", "outer-done"}));
  // The inner sequence starts at 0.5 s, so its callback at 0.25 fires at 0.75 and again one loop
  // later at 1.25. It completes at 1.5, and the delayed call follows 0.25 s after that.
  const double at[] = {0.75, 1.25, 1.5, 1.75, 2.5};
  for (size_t i = 0; i < fired.size() && i < 5; ++i) EXPECT_NEAR(fired[i].second, at[i], 1e-6) << fired[i].first;
  EXPECT_EQ(n->localPosition(), (Vec3{10, 20, 0}));
}

TEST_F(TweenTest, HopRisesToItsHeightAndLands) {
  Node* one = make("one");
  Node* two = make("two");
  tw.jumpLocal(one, {100, 0, 0}, 50, 1, 1).setEase(Ease::Linear);
  // Two hops share the 1 s, so each lasts 0.5 s. The node peaks at 0.25 s and touches the ground
  // at 0.5 s, while the single hop is only then at its top.
  tw.jumpLocal(two, {0, 0, 0}, 80, 2, 1).setEase(Ease::Linear);
  engine.step(0.25f);
  EXPECT_NEAR(one->localPosition().y, 37.5, 1e-3);  // 4 * 0.25 * 0.75 * 50
  EXPECT_NEAR(two->localPosition().y, 80, 1e-3);    // top of the first of two hops
  engine.step(0.25f);
  EXPECT_NEAR(one->localPosition().x, 50, 1e-3);
  EXPECT_NEAR(one->localPosition().y, 50, 1e-3);  // top of the hop
  EXPECT_NEAR(two->localPosition().y, 0, 1e-3);   // landed between hops
  engine.step(0.5f);
  EXPECT_EQ(one->localPosition(), (Vec3{100, 0, 0}));
  EXPECT_EQ(two->localPosition(), (Vec3{0, 0, 0}));
}

TEST_F(TweenTest, PunchesSwingAndReturnExactlyToTheStart) {
  Node* n = make();
  n->setLocalPosition(10, 20);
  n->setLocalEuler({0, 0, 5});
  n->setLocalScale(1);
  // The three punches run together on one node. Each works on a different property, so every one
  // of them can return to its own start value undisturbed.
  tw.punchPosition(n, {30, 0, 0}, 0.5f, 5, 1);
  tw.punchRotation(n, {0, 0, 35}, 0.7f, 6, 1);
  tw.punchScale(n, {0.3f, 0.3f, 0}, 0.5f, 5, 0);
  float maxX = 0, minX = 1e9f, maxRot = 0, minScale = 1e9f;
  // 42 frames of 1/60 s make 0.7 s, the length of the longest punch. The extra 0.1 s step after
  // the loop ends it whatever rounding the summed frames carry.
  for (int i = 0; i < 42; ++i) {
    engine.step(1.0f / 60);
    maxX = std::max(maxX, n->localPosition().x);
    minX = std::min(minX, n->localPosition().x);
    maxRot = std::max(maxRot, n->localEuler().z);
    minScale = std::min(minScale, n->localScale().x);
  }
  EXPECT_GT(maxX, 25);  // the kick goes most of the way
  EXPECT_LT(minX, 0);   // elasticity 1 swings past the start
  EXPECT_GT(maxRot, 25);
  EXPECT_GE(minScale, 1.0f - 1e-5f);  // elasticity 0: never below the start
  engine.step(0.1f);
  // The comparison is exact because a small remainder left by each punch would add up and move the
  // node away from its place over many punches.
  EXPECT_EQ(n->localPosition(), (Vec3{10, 20, 0}));
  EXPECT_EQ(n->localEuler(), (Vec3{0, 0, 5}));
  EXPECT_EQ(n->localScale(), (Vec3{1, 1, 1}));
}

TEST_F(TweenTest, ShakeIsReproducibleBySeedStaysInBoundsAndEndsAtStart) {
  // Each trace gets an engine of its own, so a run depends on its seed alone and not on random
  // numbers drawn earlier by another run.
  auto trace = [](uint64_t seed) {
    EngineConfig config;
    config.seed = seed;
    Engine e(config);
    Node* n = e.world().createNode("card");
    n->setLocalPosition(50, 50);
    e.tweens().shakePosition(n, 0.3f, {15, 15, 0}, 15, 80, true);
    std::vector<Vec3> points;
    // 20 frames are about 0.333 s, a little more than the 0.3 s shake, so the last recorded point
    // lies after the end and must be the start position again.
    for (int i = 0; i < 20; ++i) {
      e.step(1.0f / 60);
      points.push_back(n->localPosition());
    }
    return points;
  };
  const auto a = trace(7), b = trace(7), c = trace(8);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  bool moved = false;
  for (const Vec3& p : a) {
    // The strength is a limit for each axis: neither x nor y may leave its start by more than 15.
    // The 0.001 allows for float rounding.
    EXPECT_LE(std::fabs(p.x - 50), 15.001f);
    EXPECT_LE(std::fabs(p.y - 50), 15.001f);
    moved = moved || std::fabs(p.x - 50) > 1;
  }
  EXPECT_TRUE(moved);
  EXPECT_EQ(a.back(), (Vec3{50, 50, 0}));
}

TEST_F(TweenTest, ShakeRotationTurnsAboutTheGivenAxisOnly) {
  Node* n = make();
  tw.shakeRotation(n, 0.4f, {0, 0, 20}, 10, 50, false);
  float maxZ = 0;
  // These 20 frames stay inside the 0.4 s shake, so all samples are taken while it runs. The 0.2 s
  // step afterwards carries it past its end.
  for (int i = 0; i < 20; ++i) {
    engine.step(1.0f / 60);
    maxZ = std::max(maxZ, std::fabs(n->localEuler().z));
    EXPECT_EQ(n->localEuler().x, 0);
  }
  EXPECT_GT(maxZ, 5);
  EXPECT_LE(maxZ, 20.001f);
  engine.step(0.2f);
  EXPECT_EQ(n->localEuler(), (Vec3{0, 0, 0}));
}

TEST_F(TweenTest, FadeColourFadeTreeAndFill) {
  Node* root = make("root");
  Node* child = make("child", root);
  Node* grandchild = make("grandchild", child);
  grandchild->setAlpha(0.5f);
  // Each node fades from its own alpha, not from the root's: at half time the nodes that began at
  // 1 are at 0.5 and the grandchild that began at 0.5 is at 0.25.
  tw.fadeTree(root, 0, 1).setEase(Ease::Linear);
  Node* tinted = make("tinted");
  tw.color(tinted, {0, 0.5f, 1, 0}, 1).setEase(Ease::Linear);
  Node* bar = make("bar");
  auto* img = bar->addComponent<Image>();
  img->setFillAmount(0);
  tw.fillAmount(bar, 0.8f, 1).setEase(Ease::Linear);
  Node* plain = make("plain");
  tw.fillAmount(plain, 1, 1);  // no Image: nothing to fill, nothing breaks
  engine.step(0.5f);
  EXPECT_NEAR(root->color().a, 0.5, 1e-4);
  EXPECT_NEAR(child->color().a, 0.5, 1e-4);
  EXPECT_NEAR(grandchild->color().a, 0.25, 1e-4);
  EXPECT_NEAR(tinted->color().r, 0.5, 1e-4);
  EXPECT_NEAR(tinted->color().b, 1, 1e-4);
  EXPECT_NEAR(tinted->color().a, 0.5, 1e-4);
  EXPECT_NEAR(img->fillAmount(), 0.4, 1e-4);
  engine.step(0.5f);
  EXPECT_EQ(grandchild->color().a, 0);
  EXPECT_NEAR(img->fillAmount(), 0.8, 1e-5);
}

TEST_F(TweenTest, RotationAboutAnyAxisAndValueTween) {
  Node* n = make();
  tw.rotate(n, {0, 90, 30}, 1).setEase(Ease::Linear);
  std::vector<float> seen;
  // A value tween needs no node; its result goes only to the callback.
  tw.value(nullptr, 10, 20, 1, [&](float v) { seen.push_back(v); }).setEase(Ease::Linear);
  engine.step(0.5f);
  EXPECT_NEAR(n->localEuler().y, 45, 1e-3);
  EXPECT_NEAR(n->localEuler().z, 15, 1e-3);
  // Stops the test here if the callback never ran, because back() on an empty vector is undefined
  // behaviour.
  ASSERT_FALSE(seen.empty());
  EXPECT_NEAR(seen.back(), 15, 1e-4);
  engine.step(0.5f);
  // The last call must deliver the end value exactly, so that a counter driven this way shows its
  // final number.
  EXPECT_EQ(seen.back(), 20);
}

TEST_F(TweenTest, TimeScaleZeroPausesTweensCallsAndScheduler) {
  Node* n = make();
  struct Timer : Component {};
  auto* timer = n->addComponent<Timer>();
  int ticks = 0;
  timer->defineMethod("Timer", [&] { ++ticks; });
  timer->invokeRepeating("Timer", 1, 1);
  tw.moveLocalX(n, 100, 1).setEase(Ease::Linear);
  tw.delayedCall(0.5f, rec("call"));
  engine.step(0.25f);
  engine.setTimeScale(0);
  tw.delayedCall(0, rec("at-once"));  // due at once, yet no time passes
  // Five seconds of frames at time scale 0 add nothing to the scaled clock: the move stays at 25,
  // and neither the timer nor the two calls fire.
  run(5);
  EXPECT_NEAR(n->localPosition().x, 25, 1e-3);
  EXPECT_TRUE(fired.empty());
  EXPECT_EQ(ticks, 0);
  engine.setTimeScale(1);
  // Scaled time goes from 0.25 to 1.0 s. That ends the move, passes the call due at 0.5 s and
  // reaches the timer's first tick at 1 s.
  engine.step(0.75f);
  EXPECT_EQ(n->localPosition().x, 100);
  // Order follows the due time and not the order of creation: the call made later was due at 0.25
  // s, ahead of the one due at 0.5 s.
  EXPECT_EQ(names(), (std::vector<std::string>{"at-once", "call"}));
  EXPECT_EQ(ticks, 1);
}

}  // namespace tweentest
