// Hit testing in draw order, taps and clicks, blockers, and drags into scroll views.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputBlocker.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// Builds an engine with one canvas and feeds it pointer events in canvas points, with the origin
// at the centre and y upwards. The helpers place boxes and counting buttons. The tests then ask
// which node a point hits, or send a press, moves and a release and look at click counts and
// scroll positions. Members are built in declaration order, which matters here: the engine's
// config reads the temporary directory, and the canvas is created in the engine's world.
class InputTest : public ::testing::Test {
 protected:
  InputTest() : engine_(config(dir_)), canvas_(Canvas::create(engine_.world())) {}
  // Static because it runs in the initializer list, before the engine exists.
  static EngineConfig config(const test::TempDir& dir) {
    EngineConfig c;
    c.assetsRoot = dir.path();
    return c;
  }

  // A null parent means the canvas. The position is in the parent's space, and the Image is what
  // makes the node catch hits.
  Node* box(const char* name, Node* parent, Vec2 pos, Vec2 size) {
    Node* n = engine_.world().createNode(name, parent ? parent : canvas_);
    n->setLocalPosition(pos.x, pos.y);
    n->setSize(size);
    n->addComponent<Image>();
    return n;
  }
  Button* button(const char* name, Node* parent, Vec2 pos, Vec2 size, int& clicks) {
    auto* b = box(name, parent, pos, size)->addComponent<Button>();
    // The counter is captured by reference, so it must stay alive for as long as the button can be
    // clicked.
    b->addClick([&clicks] { ++clicks; });
    return b;
  }
  Input& input() { return engine_.input(); }

  test::TempDir dir_;
  Engine engine_;
  Node* canvas_;
};

// Hands sideways drags to another view, the way a list inside a page view does.
struct SidewaysToOuter : Component, DragHandler {
  // Both views must be set before the first drag; the handlers use them without a null check.
  ScrollView* inner = nullptr;
  ScrollView* outer = nullptr;
  bool sideways = false;
  void onBeginDrag(const PointerEvent& e) override {
    // The direction is decided once, when the drag begins, and kept until it ends. An exact
    // diagonal counts as not sideways.
    sideways = std::abs(e.delta.x) > std::abs(e.delta.y);
    // Freezing the inner view stops it from scrolling along with the small vertical part of a
    // sideways drag.
    inner->setFrozen(sideways);
    if (sideways) outer->onBeginDrag(e);
  }
  void onDrag(const PointerEvent& e) override {
    if (sideways) outer->onDrag(e);
  }
  void onEndDrag(const PointerEvent& e) override {
    if (sideways) outer->onEndDrag(e);
    // Unfreezes after every drag, whichever way it went, so the next one starts with a list that
    // can scroll.
    inner->setFrozen(false);
  }
};

}  // namespace

TEST_F(InputTest, LaterSiblingsAndDeeperChildrenAreInFront) {
  Node* a = box("a", nullptr, {0, 0}, {200, 200});
  Node* inA = box("inA", a, {0, 0}, {50, 50});
  Node* b = box("b", nullptr, {50, 0}, {200, 200});
  // Across x, a covers -100..100, b covers -50..150 and inA covers -25..25, so all three lie under
  // x = 20. Being deeper does not help inA while its parent is behind b.
  EXPECT_EQ(input().hitTest({20, 0}), b);    // b was added later
  EXPECT_EQ(input().hitTest({-90, 0}), a);   // only a there
  a->setAsLastSibling();                     // brought to the front
  EXPECT_EQ(input().hitTest({20, 0}), inA);  // a's child in front of a
  EXPECT_EQ(input().hitTest({60, 0}), a);
  EXPECT_EQ(input().hitTest({300, 300}), nullptr);

  // A node that is no raycast target lets the hit through to what lies behind it, here its own
  // parent.
  inA->getComponent<Image>()->setRaycastTarget(false);
  EXPECT_EQ(input().hitTest({20, 0}), a);
  a->setActive(false);
  EXPECT_EQ(input().hitTest({20, 0}), b);
  b->setLocalScale({0, 0, 1});  // a window popping in from scale 0 catches nothing yet
  EXPECT_EQ(input().hitTest({20, 0}), nullptr);
}

TEST_F(InputTest, RotatedAndScaledNodesAreHitOnTheirOutline) {
  Node* bar = box("bar", nullptr, {0, 0}, {200, 20});
  bar->setLocalEuler({0, 0, 90});  // now standing upright
  // Turned by 90 degrees, the 200 x 20 bar covers x -10..10 and y -100..100.
  EXPECT_EQ(input().hitTest({0, 80}), bar);
  EXPECT_EQ(input().hitTest({80, 0}), nullptr);

  Node* holder = engine_.world().createNode("holder", canvas_);
  holder->setLocalPosition(200, 0);
  holder->setLocalScale(2);
  Node* card = box("card", holder, {0, 0}, {100, 10});
  card->setLocalEuler({0, 0, 45});  // 200 long on screen, along the diagonal
  // The point lies about 85 from the centre along the card, within its half length of 100. The
  // mirrored point below is 85 across it, far beyond the half thickness of 10, though an upright
  // box around the card would contain both.
  EXPECT_EQ(input().hitTest({200 + 60, 60}), card);
  EXPECT_EQ(input().hitTest({200 + 60, -60}), nullptr);
  const Vec2 centre = Input::nodeCentre(*card);
  EXPECT_NEAR(centre.x, 200, 1e-3f);
  EXPECT_NEAR(centre.y, 0, 1e-3f);
}

TEST_F(InputTest, ButtonsClickOnReleaseOverThemselvesOnly) {
  int clicks = 0, others = 0;
  Button* play = button("play", nullptr, {0, 0}, {100, 100}, clicks);
  button("other", nullptr, {300, 0}, {100, 100}, others);
  // The lookup from the canvas returns the play node itself, so the icon becomes the button's
  // child.
  Node* icon = box("icon", play->node().parent()->find("play"), {10, 10}, {20, 20});  // decoration over the button
  play->node().addComponent<Text>("Play");

  EXPECT_TRUE(input().tap({0, 0}));
  EXPECT_TRUE(input().tap({10, 10}));  // on the icon: goes up to its button
  EXPECT_EQ(clicks, 2);
  // The last hit is the node under the pointer, not the button that handled the tap.
  EXPECT_EQ(input().lastHit(), icon);

  input().pointerDown({0, 0});
  EXPECT_TRUE(play->pressed());
  input().pointerUp({300, 0});  // released over another button: nobody clicks
  EXPECT_FALSE(play->pressed());
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(others, 0);

  play->setInteractable(false);
  EXPECT_TRUE(input().tap({0, 0}));  // still caught, but does nothing
  // A direct click() respects the interactable flag as well, so the count stays at 2.
  play->click();
  EXPECT_EQ(clicks, 2);
  play->setInteractable(true);

  engine_.setTimeScale(0);  // the game pauses time, not taps
  EXPECT_TRUE(input().tapNode("Canvas/play"));
  EXPECT_EQ(clicks, 3);
  EXPECT_FALSE(input().tap({-300, -300}));
}

TEST_F(InputTest, BlockersSwallowTapsButTheirOwnHandlersHearThem) {
  int clicks = 0, overlayTaps = 0;
  button("startBtn", nullptr, {0, 0}, {100, 100}, clicks);
  Node* panel = engine_.world().createNode("panel", canvas_);
  panel->setSize({720, 1280});
  panel->addComponent<InputBlocker>();
  Node* deco = box("deco", panel, {0, 0}, {50, 50});  // a picture on the dark layer

  // Fails because the panel is in front of the button, while the plain tap below succeeds: it
  // reports that something caught it, even if nothing reacted.
  EXPECT_FALSE(input().tapNode("Canvas/startBtn"));
  EXPECT_TRUE(input().tap({0, 0}));
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(input().lastHit(), deco);
  // The panel is 720 wide and centred, so it ends at x = 360.
  EXPECT_EQ(input().hitTest({400, 0}), nullptr);  // outside the panel's rect
  panel->getComponent<InputBlocker>()->setFullScreen(true);
  EXPECT_EQ(input().hitTest({400, 0}), panel);

  panel->addComponent<Button>()->addClick([&] { ++overlayTaps; });
  // The tap lands on the picture and goes up to the button on its parent, the panel.
  input().tap({0, 0});
  EXPECT_EQ(overlayTaps, 1);
  EXPECT_EQ(clicks, 0);

  panel->setActive(false);
  EXPECT_TRUE(input().tapNode("Canvas/startBtn"));
  EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, DragsScrollTheViewAndCancelTheClick) {
  Node* viewNode = box("view", nullptr, {0, 0}, {300, 100});
  auto* view = viewNode->addComponent<ScrollView>(ScrollAxis::Horizontal);
  Node* content = engine_.world().createNode("content", viewNode);
  // With the pivot on the left edge, x = -150 lines the content up with the left edge of the 300
  // wide view.
  content->setPivot({0, 0.5f});
  content->setLocalPosition(-150, 0);
  view->setContent(content);
  view->setContentSize(900);
  // Without inertia nothing moves after the release, so the positions can be checked exactly.
  view->setInertia(false);
  int clicks = 0;
  button("item", content, {50, 0}, {80, 80}, clicks);  // an item at the left end
  int outside = 0;
  button("far", content, {700, 0}, {80, 80}, outside);  // scrolled out of view

  EXPECT_FLOAT_EQ(view->normalizedPosition(), 0);
  view->setNormalizedPosition(1);
  // The content overhangs the view by 900 - 300 = 600, so position 1 puts it at -150 - 600 = -750.
  EXPECT_NEAR(content->localPosition().x, -750, 1e-3f);
  view->setNormalizedPosition(0.5f);
  EXPECT_NEAR(content->localPosition().x, -450, 1e-3f);
  EXPECT_NEAR(view->normalizedPosition(), 0.5f, 1e-4f);
  view->setNormalizedPosition(0);

  EXPECT_EQ(input().hitTest({50 - 150 + 700, 0}), nullptr);  // clipped: beyond the view's right edge
  // The item sits at 50 in the content, which is -150 + 50 = -100 on the canvas.
  input().pointerDown({-100, 0});                            // on the item
  input().pointerMove({-105, 0});                            // under the drag threshold: still a tap
  EXPECT_FALSE(input().dragging());
  input().pointerMove({-250, 0});
  EXPECT_TRUE(input().dragging());
  EXPECT_TRUE(view->dragging());
  input().pointerUp({-250, 0});
  EXPECT_EQ(clicks, 0);
  // The content follows the whole way from the press, -150, including the part under the
  // threshold: -150 - 150 = -300, and 150 / 600 = 0.25.
  EXPECT_NEAR(content->localPosition().x, -300, 1e-3f);
  EXPECT_NEAR(view->normalizedPosition(), 0.25f, 1e-4f);

  input().pointerDown({0, 0});
  input().pointerMove({-2000, 0});  // far past the end: stops there
  input().pointerUp({-2000, 0});
  EXPECT_FLOAT_EQ(view->normalizedPosition(), 1);
  EXPECT_FALSE(view->dragging());
}

TEST_F(InputTest, AReleasedDragGlidesOnWithInertia) {
  Node* viewNode = box("view", nullptr, {0, 0}, {300, 100});
  auto* view = viewNode->addComponent<ScrollView>();
  Node* content = engine_.world().createNode("content", viewNode);
  content->setPivot({0, 0.5f});
  content->setLocalPosition(-150, 0);
  view->setContent(content);
  // 3000 leaves an overhang of 2700, so neither the drag nor the glide reaches the end and gets
  // stopped there.
  view->setContentSize(3000);
  engine_.step(1 / 60.f);
  input().pointerDown({100, 0});
  // Each move of 20 points is followed by a frame of 1/60 s, so the drag has a speed to hand on:
  // about 1200 points a second to the left.
  for (int i = 1; i <= 6; ++i) {
    input().pointerMove({100.0f - 20.0f * static_cast<float>(i), 0});
    engine_.step(1 / 60.f);
  }
  // Releases where the last move ended, so the release itself adds no distance.
  input().pointerUp({-20, 0});
  const float released = content->localPosition().x;
  EXPECT_LT(view->velocity(), -100);
  for (int i = 0; i < 10; ++i) engine_.step(1 / 60.f);
  EXPECT_LT(content->localPosition().x, released - 20);  // carried on to the left
  const float paused = content->localPosition().x;
  engine_.setTimeScale(0);
  engine_.step(1 / 60.f);
  // Unlike taps, the glide runs on scaled time and stands still at time scale 0.
  EXPECT_FLOAT_EQ(content->localPosition().x, paused);
}

TEST_F(InputTest, AHandlerCanForwardSidewaysDragsToAnOuterView) {
  // Outer page view (horizontal) holding an inner list (vertical) with its own handler.
  Node* pageNode = box("pages", nullptr, {0, 0}, {400, 400});
  auto* pages = pageNode->addComponent<ScrollView>(ScrollAxis::Horizontal);
  Node* strip = engine_.world().createNode("strip", pageNode);
  strip->setPivot({0, 0.5f});
  strip->setLocalPosition(-200, 0);
  pages->setContent(strip);
  pages->setContentSize(1600);
  pages->setInertia(false);

  // The strip starts at -200 and the list sits 200 into it, so the list exactly fills the page
  // view.
  Node* listNode = box("list", strip, {200, 0}, {400, 400});
  auto* list = listNode->addComponent<ScrollView>(ScrollAxis::Vertical);
  // The forwarder sits on the same node as the list's own scroll view, so both take part in a drag
  // there.
  auto* fwd = listNode->addComponent<SidewaysToOuter>();
  fwd->inner = list;
  fwd->outer = pages;
  Node* rows = engine_.world().createNode("rows", listNode);
  rows->setPivot({0.5f, 1});
  rows->setLocalPosition(0, 200);  // top edge at the view's top
  list->setContent(rows);
  list->setContentSize(2000);
  list->setInertia(false);
  list->setNormalizedPosition(1);  // showing the top

  input().pointerDown({0, 0});
  input().pointerMove({0, 150});  // upwards: the list scrolls, the pages stay
  input().pointerUp({0, 150});
  EXPECT_FLOAT_EQ(pages->normalizedPosition(), 0);
  // The rows overhang by 2000 - 400 = 1600. Vertical positions count down from 1 at the top, so
  // 150 upwards gives 1 - 150 / 1600 = 0.906.
  const float listAfter = 1 - 150.0f / 1600.0f;
  EXPECT_NEAR(list->normalizedPosition(), listAfter, 1e-3f);

  input().pointerDown({100, 0});
  input().pointerMove({-100, -20});  // mostly sideways: the whole drag goes to the pages
  input().pointerMove({-300, -40});
  input().pointerUp({-300, -40});
  // From 100 to -300 is 400 points, out of an overhang of 1600 - 400 = 1200.
  EXPECT_NEAR(pages->normalizedPosition(), 400.0f / 1200.0f, 1e-3f);
  EXPECT_NEAR(list->normalizedPosition(), listAfter, 1e-3f);
  EXPECT_FALSE(list->frozen());
}

TEST(InputMapping, WindowPixelsMapToCanvasPoints) {
  struct Case {
    int w, h;
    Vec2 pixel, canvas;
  };
  // In each row the window's height maps to 1280 points, and pixel y runs down while canvas y runs
  // up. At 1080 x 1920 a pixel is 2/3 of a point, so the left edge is 540 * 2/3 = 360 from the
  // centre. In the wide window the left edge comes to about -853.
  const Case cases[] = {
      {1080, 1920, {540, 960}, {0, 0}},
      {1080, 1920, {0, 0}, {-360, 640}},
      {720, 1280, {720, 1280}, {360, -640}},
      {2048, 1536, {0, 768}, {-1024.0f * 1280 / 1536, 0}},  // wide: more than 720 points across
  };
  for (const auto& c : cases) {
    const Vec2 p = Input::screenToCanvas(c.pixel, c.w, c.h);
    EXPECT_NEAR(p.x, c.canvas.x, 1e-2f) << c.w << "x" << c.h;
    EXPECT_NEAR(p.y, c.canvas.y, 1e-2f) << c.w << "x" << c.h;
  }
}
