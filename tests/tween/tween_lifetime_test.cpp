// Who ends a tween: kill by id, node or both, complete-on-kill, node destruction (also from
// the tween's own callback), a sequence killed from inside, handles and slot reuse.
#include "TweenFixture.h"

namespace tweentest {

// Ends tweens by different routes and checks what is left: the values on the nodes, the callbacks
// that ran and the count of active tweens. A typical test starts tweens with recording callbacks,
// steps part of the way, ends some of them, then steps beyond their natural end so that a callback
// which should have died would appear in the record. Several tests do the ending from inside a
// callback during one large frame, where the tweens are being worked through at that very moment.
TEST_F(TweenTest, KillByIdByNodeAndByBoth) {
  Node* a = make("a");
  Node* b = make("b");
  tw.scale(a, 2.0f, 1).setId("ChestRepeatTween").onComplete(rec("a-scale"));
  tw.moveLocalX(a, 100, 1).setId("move").onComplete(rec("a-move"));
  tw.scale(b, 2.0f, 1).setId("ChestRepeatTween").onComplete(rec("b-scale"));
  tw.moveLocalX(b, 100, 1).setId("move").onComplete(rec("b-move"));
  engine.step(0.25f);
  // The return value is the number of tweens ended: the id matches one on each node, while node
  // and id together match only a's move and leave b's running.
  EXPECT_EQ(tw.kill("ChestRepeatTween"), 2);
  EXPECT_FALSE(tw.isTweening("ChestRepeatTween"));
  EXPECT_EQ(tw.kill(a, "move"), 1);
  EXPECT_TRUE(tw.isTweening("move"));
  EXPECT_FALSE(tw.isTweening(a));
  // A plain kill leaves the value where it stood at 0.25 s; it neither finishes nor goes back.
  const float frozenScale = a->localScale().x;
  engine.step(1);
  EXPECT_EQ(a->localScale().x, frozenScale);
  EXPECT_EQ(names(), (std::vector<std::string>{"b-move"}));
  tw.moveLocalY(b, 5, 1);
  tw.fade(b, 0, 1);
  // b's first move has already completed at 1 s, so only the two new tweens are counted.
  EXPECT_EQ(tw.kill(b), 2);
  EXPECT_EQ(tw.activeCount(), 0u);
  EXPECT_EQ(tw.kill("nothing"), 0);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndRunsTheRemainingCallbacksInOrder) {
  Node* n = make();
  tw.moveLocalX(n, 100, 1).setId("move").onComplete(rec("move"));
  Tween& seq = tw.sequence(n);
  seq.append(tw.scale(n, 3.0f, 1).onComplete(rec("scaled")))
      .appendCallback(rec("cb"))
      .append(tw.fade(n, 0, 1))
      .setId("seq")
      .onComplete(rec("seq"));
  engine.step(0.5f);
  EXPECT_EQ(tw.kill("move", true), 1);
  EXPECT_EQ(n->localPosition().x, 100);
  // The sequence is halfway through its first scale. Completing it runs the scale's own callback,
  // the callback between the steps and the sequence's callback, in timeline order, and applies the
  // fade that had not started.
  EXPECT_EQ(tw.kill("seq", true), 1);
  EXPECT_EQ(n->localScale().x, 3);
  EXPECT_EQ(n->color().a, 0);
  EXPECT_EQ(names(), (std::vector<std::string>{"move", "scaled", "cb", "seq"}));
  engine.step(2);
  EXPECT_EQ(fired.size(), 4u);
}

TEST_F(TweenTest, CompletingAnEndlessLoopEndsTheCurrentLoop) {
  Node* n = make();
  tw.moveLocalX(n, 100, 1)
      .setEase(Ease::Linear)
      .setLoops(-1, LoopType::Incremental)
      .setId("run")
      .onComplete(rec("end"));
  // Each incremental loop adds 100, so 2.5 loops give 250. An endless tween has no last loop to
  // jump to, so completing it finishes the third one, at 300.
  engine.step(2.5f);
  EXPECT_NEAR(n->localPosition().x, 250, 1e-3);
  tw.kill("run", true);
  EXPECT_NEAR(n->localPosition().x, 300, 1e-3);
  EXPECT_EQ(names(), (std::vector<std::string>{"end"}));
}

TEST_F(TweenTest, DestroyingTheNodeEndsItsTweensAtOnceWithoutCallbacks) {
  Node* n = make("card");
  Node* keeper = make("keeper");
  tw.moveLocalX(n, 100, 1).onComplete(rec("move"));
  tw.sequence(n).append(tw.scale(n, 2.0f, 1)).appendCallback(rec("bound-seq"));
  tw.delayedCall(0.5f, rec("bound-call"), n);
  tw.value(n, 0, 1, 1, [](float) {}).onComplete(rec("bound-value"));
  // An unbound sequence keeps its own callbacks when a node it moves goes away.
  tw.sequence()
      .append(tw.moveLocalY(n, 50, 0.5f).onComplete(rec("child")))
      .append(tw.fade(keeper, 0, 0.5f))
      .appendCallback(rec("free-seq"));
  engine.step(0.25f);
  // The move, the bound sequence, the bound call, the value tween and the unbound sequence make
  // five; tweens inside a sequence are not counted separately.
  EXPECT_EQ(tw.activeCount(), 5u);
  n->destroy();
  EXPECT_FALSE(tw.isTweening(n));  // at once, before the end-of-frame sweep
  EXPECT_EQ(tw.activeCount(), 1u);
  run(2);
  // The unbound sequence plays on to its fade and callback, but the child that moved the destroyed
  // node ends without its own callback.
  EXPECT_EQ(names(), (std::vector<std::string>{"free-seq"}));
  EXPECT_EQ(keeper->color().a, 0);
}

TEST_F(TweenTest, CallbackThatDestroysItsOwnNodeStopsTheRestQuietly) {
  Node* n = make("window");
  Tween& seq = tw.sequence(n);
  seq.appendInterval(0.5f)
      .appendCallback([&] {
        fired.emplace_back("destroy", tw.now());
        // The next callback is due at this same instant and the other move ends exactly at the
        // frame's end, so both would run in this frame if destroying the node did not end them at
        // once.
        n->destroy();
      })
      .appendCallback(rec("same-time"))
      .append(tw.scale(n, 2.0f, 0.5f))
      .appendCallback(rec("later"))
      .onComplete(rec("done"));
  tw.moveLocalX(n, 10, 2).onComplete(rec("other"));
  engine.step(2);  // one frame past everything
  EXPECT_EQ(names(), (std::vector<std::string>{"destroy"}));
  EXPECT_EQ(tw.activeCount(), 0u);
  EXPECT_EQ(engine.world().nodeCount(), 0u);
  engine.step(1);  // nothing touches the freed node (the sanitizer would see it)
}

TEST_F(TweenTest, CallbackThatKillsItsOwnSequence) {
  Node* n = make();
  TweenHandle h;
  Tween& seq = tw.sequence(n);
  seq.insertCallback(0.5f,
                     [&] {
                       fired.emplace_back("kill", tw.now());
                       h.kill();
                     })
      .insertCallback(0.5f, rec("same-time"))
      .insertCallback(0.75f, rec("later"))
      .append(tw.moveLocalX(n, 100, 1))
      .onComplete(rec("done"));
  // The callback captured the handle by reference, so it sees the value set here; this must come
  // before the first step.
  h = seq.handle();
  engine.step(3);
  EXPECT_EQ(names(), (std::vector<std::string>{"kill"}));
  EXPECT_FALSE(h.isActive());
  EXPECT_EQ(h.get(), nullptr);
  const float x = n->localPosition().x;
  engine.step(1);
  EXPECT_EQ(n->localPosition().x, x);
}

TEST_F(TweenTest, CallbackThatCompletesItsOwnSequenceRunsTheRestOnce) {
  Node* n = make();
  Tween& seq = tw.sequence(n);
  seq.insertCallback(0.5f,
                     [&] {
                       fired.emplace_back("complete", tw.now());
                       // Completes the sequence from within its own callback: the remaining
                       // callbacks run, and the one now running must not be entered again.
                       tw.kill("self", true);
                     })
      .insertCallback(0.75f, rec("later"))
      .append(tw.moveLocalX(n, 100, 1))
      .setId("self")
      .onComplete(rec("done"));
  // 0.6 s is short of the callback at 0.75 s, so that one can only have run through the
  // completion.
  engine.step(0.6f);
  EXPECT_EQ(names(), (std::vector<std::string>{"complete", "later", "done"}));
  EXPECT_EQ(n->localPosition().x, 100);
  engine.step(1);
  EXPECT_EQ(fired.size(), 3u);
}

TEST_F(TweenTest, HandlesGoInactiveAndStayInactiveWhenTheSlotIsReused) {
  Node* n = make();
  TweenHandle first = tw.moveLocalX(n, 10, 0.5f).handle();
  EXPECT_TRUE(first.isActive());
  engine.step(1);
  EXPECT_FALSE(first.isActive());
  TweenHandle second = tw.moveLocalX(n, 20, 0.5f).handle();  // likely the same slot
  EXPECT_FALSE(first.isActive());
  // A handle must tell its own tween from a later one in the same slot, otherwise this old handle
  // would kill the second move.
  first.kill();  // must not touch the new tween
  EXPECT_TRUE(second.isActive());
  EXPECT_EQ(second.get()->duration(), 0.5f);
}

TEST_F(TweenTest, CallbacksMayMakeAndKillTweensWhileTheListRuns) {
  Node* n = make();
  for (int i = 0; i < 20; ++i) tw.moveLocalX(n, float(i), 1).setId("herd");
  int made = 0;
  tw.delayedCall(0.5f, [&] {
    // Twenty tweens end and twenty begin while the frame is still being worked through, so the
    // walk must cope with the list changing under it.
    tw.kill("herd");
    for (int i = 0; i < 20; ++i) tw.scale(n, 2.0f, 0.25f).setEase(Ease::Linear).onComplete([&] { ++made; });
  });
  engine.step(1);
  EXPECT_EQ(made, 20);  // made at 0.5 s, done at 0.75 s, all within the frame
  EXPECT_EQ(n->localScale().x, 2);
  EXPECT_EQ(tw.activeCount(), 0u);
}

TEST_F(TweenTest, WorkMadeByACallbackCountsFromItsCreationTime) {
  Node* n = make();
  tw.delayedCall(1, [&] {
    fired.emplace_back("outer", tw.now());
    tw.delayedCall(0.5f, rec("inner"));
    tw.moveLocalX(n, 100, 1).setEase(Ease::Linear);
  });
  engine.step(1.75f);
  EXPECT_EQ(names(), (std::vector<std::string>{"outer", "inner"}));
  EXPECT_NEAR(timeOf("inner"), 1.5, 1e-9);
  // The move starts at 1 s, when its callback was due, not at the frame's end; by 1.75 s it has
  // covered three quarters of the way.
  EXPECT_NEAR(n->localPosition().x, 75, 1e-3);
}

TEST_F(TweenTest, ACallbackSeesOtherTweensAtItsOwnDueTime) {
  Node* mover = make("mover");
  tw.moveLocalX(mover, 100, 1).setEase(Ease::Linear);
  float seen = -1;
  tw.delayedCall(0.5f, [&] { seen = mover->localPosition().x; });
  engine.step(2);  // one big frame
  // By the frame's end the mover is at 100, so 50 shows that it was brought to 0.5 s before the
  // callback read it.
  EXPECT_NEAR(seen, 50, 1e-3);
}

TEST_F(TweenTest, BadInputIsHarmless) {
  // Even for a null node the call returns a tween that can be chained on; it is inactive and its
  // callback must not run.
  Tween& t = tw.moveLocalX(nullptr, 5, 1).onComplete(rec("never"));
  EXPECT_FALSE(t.isActive());
  Tween& notSeq = tw.fade(make(), 0, 1);
  notSeq.append(tw.fade(make(), 0, 1));  // not a sequence
  Tween& seq = tw.sequence();
  seq.append(seq);  // itself
  Tween& inner = tw.moveLocalX(make(), 1, 1);
  seq.append(inner);
  Tween& other = tw.sequence();
  other.append(inner);  // already in a sequence
  engine.step(2);
  seq.appendInterval(1);  // already playing
  EXPECT_TRUE(fired.empty());
  // One warning for each misuse: the null node, appending to a plain tween, a sequence appended to
  // itself, a tween appended to a second sequence, and the late append.
  EXPECT_GE(log.warnings().size(), 5u);
}

}  // namespace tweentest
