// Inside a frame's callbacks the tweens are brought to a callback's time only where the
// callback looks: what it reads and writes must still be what it would see if every tween
// were shown before it ran. Each probe is run in 1/60 s frames and in one big frame, and
// both must see the same; destroying a node ends only its own tweens.
#include <algorithm>
#include <memory>

#include "TweenFixture.h"
#include "engine/ui/Image.h"

namespace tweentest {

namespace {
/// What one probe's callback saw at 0.5 s, in small frames or in one big frame.
struct Probe {
  const char* name;
  std::function<void(TweenTest&, std::function<void(std::function<float()>)>)> setUp;
  float expected;
};
}  // namespace

TEST_F(TweenTest, CallbacksSeeEveryTweenAtTheirOwnTimeWhateverTheFrameSize) {
  // Each set-up starts tweens and hands back the reading its 0.5 s callback makes.
  const std::vector<Probe> probes{
      {"parent moving, child read in canvas space",
       [](TweenTest& t, auto watch) {
         Node* parent = t.make("parent");
         Node* child = t.make("child", parent);
         child->setLocalPosition(10, 0);
         t.tw.moveLocalX(parent, 100, 1).setEase(Ease::Linear);
         watch([child] { return child->worldPosition().x; });
       },
       60},
      {"fill tween read through the picture",
       [](TweenTest& t, auto watch) {
         Node* bar = t.make("bar");
         Image* img = bar->addComponent<Image>();
         img->setFillAmount(0);
         t.tw.fillAmount(bar, 1, 1).setEase(Ease::Linear);
         watch([img] { return img->fillAmount(); });
       },
       0.5f},
      {"tree fade on the parent read on a child",
       [](TweenTest& t, auto watch) {
         Node* panel = t.make("panel");
         Node* label = t.make("label", panel);
         t.tw.fadeTree(panel, 0, 1).setEase(Ease::Linear);
         watch([label] { return label->color().a; });
       },
       0.5f},
      {"a delayed tween that started before the callback",
       [](TweenTest& t, auto watch) {
         Node* card = t.make("card");
         t.tw.moveLocalX(card, 100, 1).setDelay(0.25f).setEase(Ease::Linear);
         watch([card] { return card->localPosition().x; });
       },
       25},
      {"a value tween is shown before the callback",
       [](TweenTest& t, auto watch) {
         auto shown = std::make_shared<float>(0.0f);
         t.tw.value(nullptr, 0, 10, 1, [shown](float v) { *shown = v; }).setEase(Ease::Linear);
         watch([shown] { return *shown; });
       },
       5},
      {"a tween that ended earlier in the frame is over",
       [](TweenTest& t, auto watch) {
         Node* dot = t.make("dot");
         t.tw.scale(dot, 2.0f, 0.3f);
         watch([&t, dot] { return t.tw.isTweening(dot) ? 1.0f : 0.0f; });
       },
       0},
  };
  for (const Probe& probe : probes)
    for (const float frame : {1.0f / 60, 2.0f}) {
      float seen = -1;
      probe.setUp(*this, [&](std::function<float()> read) { tw.delayedCall(0.5f, [&seen, read] { seen = read(); }); });
      engine.step(frame);
      if (frame < 1) run(2);
      EXPECT_NEAR(seen, probe.expected, 1e-3) << probe.name << ", frame " << frame;
      tw.kill(std::string());  // the tweens of no id: every one this probe made
      for (Node* root : std::vector<Node*>(engine.world().roots())) root->destroy();
      engine.step(0);
    }
}

TEST_F(TweenTest, AKillInACallbackStopsTheTweenWhereItIsAtThatTime) {
  for (const float frame : {1.0f / 60, 2.0f}) {
    Node* n = make("card");
    tw.moveLocalX(n, 100, 1).setEase(Ease::Linear);
    tw.delayedCall(0.25f, [&] { tw.kill(n); });
    run(2, frame);
    EXPECT_NEAR(n->localPosition().x, 25, 1e-3) << "frame " << frame;
    n->destroy();
    engine.step(0);
  }
}

TEST_F(TweenTest, DestroyingANodeEndsOnlyItsOwnTweensAndAReusedSlotStartsClean) {
  std::vector<Node*> cards;
  for (int i = 0; i < 20; ++i) {
    cards.push_back(make("card"));
    tw.moveLocalX(cards.back(), 100, 1).onComplete(rec("card"));
    tw.sequence(cards.back()).append(tw.fade(cards.back(), 0, 1)).appendCallback(rec("seq"));
  }
  engine.step(0.25f);
  cards[7]->destroy();
  EXPECT_EQ(tw.activeCount(), 38u);
  engine.step(0.25f);  // the sweep frees the node; its slot is free for the next one
  Node* fresh = make("fresh");
  tw.scale(fresh, 2.0f, 1).onComplete(rec("fresh"));
  EXPECT_TRUE(tw.isTweening(fresh));
  EXPECT_EQ(tw.kill(cards[3]), 2);
  EXPECT_TRUE(tw.isTweening(fresh));
  run(2);
  EXPECT_EQ(std::count(fired.begin(), fired.end(), std::pair<std::string, double>{"fresh", 1.5}), 1);
  size_t cardEnds = 0;
  for (const auto& f : fired) cardEnds += f.first == "card" ? 1 : 0;
  EXPECT_EQ(cardEnds, 18u);
  EXPECT_EQ(fresh->localScale().x, 2);
}

}  // namespace tweentest
