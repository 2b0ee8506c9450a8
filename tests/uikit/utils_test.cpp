// The shared window helpers: money grouping, pop and hide animations, the single toast and
// the scene-change fades, driven by stepping the engine's clock.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/GameHarness.h"
#include "uikit/Utils.h"

namespace {

using namespace engine;
using tarnvale::Utils;

TEST(FormatMoney, GroupsDigitsInThrees) {
  struct Case {
    int money;
    const char* text;
  };
  // The lowest int is written as a subtraction because 2147483648 does not fit an int. For the
  // same reason its sign cannot simply be flipped before grouping. The three-digit rows guard
  // against a separator in front of the first group.
  const Case cases[] = {{999, "999"},
                        {1000, "1,000"},
                        {1234567, "1,234,567"},
                        {-2500, "-2,500"},
                        {-2147483647 - 1, "-2,147,483,648"},
                        {100, "100"},
                        {100000, "100,000"},
                        {0, "0"},
                        {-7, "-7"}};
  for (const Case& c : cases) EXPECT_EQ(Utils::FormatMoney(c.money), c.text) << c.money;
}

TEST(FormatMoney, TextKeepsItsFraction) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Only digits left of the point are grouped, so the four decimals of 1234.5678 stay together. An
  // empty text comes back empty.
  const Case cases[] = {{"1234.5678", "1,234.5678"},
                        {"-1234567.25", "-1,234,567.25"},
                        {"12.5", "12.5"},
                        {"999.999", "999.999"},
                        {"1000", "1,000"},
                        {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(Utils::FormatMoney(std::string(c.in)), c.out) << c.in;
}

struct UtilsTest : test::GameTest {
  Node* canvas = nullptr;

  void SetUp() override {
    GameTest::SetUp();
    setup.soundDevice = false;
    boot();
    // The name matters: the toast helpers look for a node called Canvas to put their toast under,
    // as the test that renames it shows.
    canvas = eng->world().createNode("Canvas");
  }
  void run(double seconds) {
    // Rounds to whole frames instead of cutting off: 0.48 s is 28.8 frames and becomes 29, 0.22 s
    // becomes 13, and together they are exactly 42 frames or 0.7 s. Checks that aim at a peak rely
    // on this.
    const long n = std::lround(seconds * 60);
    for (int i = 0; i < n; ++i) eng->step(1.0f / 60);
  }
  // Leaves out a toast already marked for destruction, which can still be among the children until
  // it is removed.
  int toasts() const {
    int n = 0;
    for (Node* c : canvas->children())
      if (c->name() == "noadtxt" && !c->destroyPending()) ++n;
    return n;
  }
};

TEST_F(UtilsTest, PopScaleStaysInvisibleForItsDelayThenPops) {
  Node* window = eng->world().createNode("window", canvas);
  window->setActive(false);
  Utils::popScale(window, 0.5f);
  EXPECT_TRUE(window->activeSelf());
  // The window is activated at once but kept at zero size, so nothing shows during the delay. Only
  // x and y are scaled; z stays 1.
  EXPECT_EQ(window->localScale(), (Vec3{0, 0, 1}));
  run(0.48);
  EXPECT_EQ(window->localScale(), (Vec3{0, 0, 1}));
  run(0.22);  // 0.7 s: the 1.1 peak
  EXPECT_NEAR(window->localScale().x, 1.1, 1e-3);
  EXPECT_NEAR(window->localScale().y, 1.1, 1e-3);
  run(0.2);
  EXPECT_EQ(window->localScale(), (Vec3{1, 1, 1}));
}

TEST_F(UtilsTest, OneToastAtATimeGoneAfterItsTime) {
  Utils::showNoVideo();
  ASSERT_EQ(toasts(), 1);
  EXPECT_TRUE(Utils::isLoadAding);
  Node* toast = canvas->childNamed("noadtxt");
  EXPECT_EQ(toast->find("Text")->getComponent<Text>()->text(), "No video available, please try again later.");
  run(0.6);
  Utils::showNoVideo();  // within 1.45 s: dropped
  Utils::showNoPick("You should match same color cards.");
  // A dropped call neither queues nor restarts the running toast. A restart at 0.6 s would keep it
  // up until 2.05 s, and the check at 1.5 s would fail.
  EXPECT_EQ(toasts(), 1);
  run(0.8);  // 1.4 s
  EXPECT_EQ(toasts(), 1);
  run(0.1);  // 1.5 s
  EXPECT_EQ(toasts(), 0);
  EXPECT_FALSE(Utils::isLoadAding);
  Utils::showNoPick("You should match same color cards.");
  ASSERT_EQ(toasts(), 1);
  EXPECT_EQ(canvas->childNamed("noadtxt")->find("Text")->getComponent<Text>()->text(),
            "You should match same color cards.");
  EXPECT_TRUE(log.warnings().empty());
}

TEST_F(UtilsTest, ToastThatGoesEarlyStillFreesTheFlag) {
  Utils::showNoVideo();
  run(0.3);
  canvas->destroy();  // the screen goes away under the toast
  eng->step(1.0f / 60);
  // The flag has to be freed when the toast is destroyed, not only when its time runs out at 1.45
  // s; otherwise later toasts would all be dropped.
  EXPECT_FALSE(Utils::isLoadAding);
  canvas = eng->world().createNode("Canvas");
  Utils::showNoVideo();
  EXPECT_EQ(toasts(), 1);
}

TEST_F(UtilsTest, ToastWithoutCanvasIsLoggedAndNeverBlocksLaterToasts) {
  canvas->setName("Other");
  Utils::showNoVideo();
  // The failed call must leave the flag down, since a raised flag makes the next call return
  // without a toast.
  EXPECT_FALSE(Utils::isLoadAding);
  EXPECT_EQ(log.warnings().size(), 1u);
  canvas->setName("Canvas");
  Utils::showNoVideo();
  EXPECT_EQ(toasts(), 1);
}

TEST_F(UtilsTest, HideTransAllFadesPicturesOfDirectChildrenOnly) {
  Node* row = eng->world().createNode("row", canvas);
  row->addComponent<Image>();
  Node* icon = eng->world().createNode("icon", row);
  icon->addComponent<Image>();
  Node* label = eng->world().createNode("label", row);
  label->addComponent<Text>("3/5");
  Node* holder = eng->world().createNode("holder", row);  // neither image nor text
  holder->setColor({0.2f, 0.3f, 0.4f, 0.5f});
  Node* deep = eng->world().createNode("deep", icon);
  deep->addComponent<Image>();
  Utils::hideTransAll(row, 1);
  run(0.95);
  // 57 frames are 0.95 s, just short of the 1 s delay, so nothing may have faded yet.
  EXPECT_EQ(row->color().a, 1);
  run(0.6);
  EXPECT_EQ(row->color().a, 0);
  EXPECT_EQ(icon->color().a, 0);
  EXPECT_EQ(label->color().a, 0);
  EXPECT_EQ(holder->color(), (Color{0.2f, 0.3f, 0.4f, 0.5f}));
  // This node is a grandchild of the row, and the helper goes one level down only. The holder
  // above is left alone for another reason: it has neither an image nor a text.
  EXPECT_EQ(deep->color().a, 1);
  EXPECT_TRUE(row->activeSelf());
}

TEST_F(UtilsTest, PopTransAllStartsTransparentWhiteAndFadesInTogether) {
  Node* row = eng->world().createNode("row", canvas);
  row->addComponent<Image>();
  row->setActive(false);
  Node* label = eng->world().createNode("label", row);
  label->addComponent<Text>("Done");
  label->setColor({1, 0, 0, 1});
  Node* holder = eng->world().createNode("holder", row);
  holder->setColor({0, 0, 1, 0.5f});
  Utils::popTransAll(row, 0.2f);
  EXPECT_TRUE(row->activeSelf());
  // The starting colour is overwritten before the first frame. The red of the label is not kept,
  // so it fades in to plain white.
  EXPECT_EQ(label->color(), Color::white(0));
  run(0.75);
  EXPECT_EQ(row->color(), Color::white(1));
  EXPECT_EQ(label->color(), Color::white(1));
  EXPECT_EQ(holder->color(), (Color{0, 0, 1, 0.5f}));
}

TEST_F(UtilsTest, BackdropAndHideHelpers) {
  Node* dim = eng->world().createNode("dim", canvas);
  auto* dimImage = dim->addComponent<Image>();
  Utils::popTrans(dimImage, 0);
  EXPECT_EQ(dim->color(), Color::black(0));
  run(0.35);
  EXPECT_NEAR(dim->color().a, 0.9, 1e-5);
  Utils::hideTrans(dimImage, 0.1f);
  run(0.45);
  EXPECT_EQ(dim->color().a, 0);

  Node* panel = eng->world().createNode("panel", canvas);
  panel->addComponent<Image>();
  bool closed = false;
  Utils::hideScale(
      panel, [&] { closed = true; }, 0.1f);
  // 0.1 s of delay and 0.2 s of growth lead to the peak. The window then shrinks to nothing, and
  // only after that may the callback run.
  run(0.3);  // at the 1.1 peak
  EXPECT_NEAR(panel->localScale().x, 1.1, 1e-3);
  EXPECT_FALSE(closed);
  run(0.25);
  EXPECT_EQ(panel->localScale(), (Vec3{0, 0, 1}));
  EXPECT_TRUE(closed);

  Node* row = eng->world().createNode("row", canvas);
  row->addComponent<Image>();
  Utils::hideTransAllAndDestroy(row, 0);
  run(0.55);
  EXPECT_EQ(canvas->childNamed("row"), nullptr);
}

TEST_F(UtilsTest, SceneFadesOutLoadsAndFadesIn) {
  std::vector<std::string> built;
  Node* cover = nullptr;
  auto scene = [&](const std::string& name) {
    // The name is copied because the builder outlives the call that made it. The list and the
    // cover are captured by reference, so after each load `cover` points at the new scene's node.
    return [&, name](Engine& e) {
      built.push_back(name);
      Node* root = e.world().createNode("Canvas");
      cover = e.world().createNode("loadImage", root);
      cover->addComponent<Image>();
      cover->setActive(false);  // laid out hidden; only the fade shows it
    };
  };
  eng->scenes().registerScene("MainScene", scene("MainScene"));
  eng->scenes().registerScene("GameScene", scene("GameScene"));
  eng->scenes().load("MainScene");
  // A load takes effect during the next step, not inside the call.
  eng->step(1.0f / 60);
  ASSERT_EQ(built, (std::vector<std::string>{"MainScene"}));
  Utils::jumpInScene(cover);  // entered without the fade: left as laid out
  EXPECT_FALSE(cover->activeSelf());

  // Created after the cover and therefore in front of it, so the check below proves that the fade
  // moves its cover to the front.
  Node* sibling = eng->world().createNode("window", cover->parent());
  Utils::jumpOutScene(cover, "GameScene");
  EXPECT_TRUE(Utils::isLaoding);
  EXPECT_TRUE(cover->activeSelf());
  EXPECT_EQ(cover->color(), Color::white(0));
  EXPECT_EQ(cover->siblingIndex(), sibling->siblingIndex() + 1);  // in front
  run(0.35);
  EXPECT_EQ(cover->color().a, 1);
  EXPECT_EQ(built.size(), 1u);  // waits 0.1 s more
  run(0.1);
  ASSERT_EQ(built, (std::vector<std::string>{"MainScene", "GameScene"}));
  EXPECT_EQ(eng->scenes().current(), "GameScene");

  EXPECT_FALSE(cover->activeSelf());  // the new scene's own cover, laid out hidden
  // The raised flag tells this call that the scene was entered through a fade. It lowers the flag
  // and starts from a fully opaque cover; the earlier call without the flag changed nothing.
  Utils::jumpInScene(cover);
  EXPECT_FALSE(Utils::isLaoding);
  EXPECT_TRUE(cover->activeSelf());
  EXPECT_EQ(cover->color().a, 1);
  run(0.5);
  EXPECT_EQ(cover->color().a, 0);
  EXPECT_TRUE(cover->activeSelf());
  // The cover is still active when its alpha reaches 0 and is switched off shortly after.
  run(0.12);
  EXPECT_FALSE(cover->activeSelf());

  Utils::jumpOutScene(nullptr, "MainScene");  // no cover: at once
  EXPECT_FALSE(Utils::isLaoding);
  eng->step(1.0f / 60);
  EXPECT_EQ(eng->scenes().current(), "MainScene");
}

}  // namespace
