/*
 * Shows the guide steps of certain levels and the tips for the tools and the +2 card, on one
 * overlay laid over the round. showGrade picks a step from curLevel and gradeStep; the step calls
 * creteGrade, advances gradeStep, raises what the player should see and hands a Layout to lay. lay
 * turns board points into overlay points, fills the overlay and finally moves the text off the
 * cards. creteGrade has to run before onOverlay or lay, because both work in the overlay's own
 * frame and do nothing useful without it.
 */
#include "game/tutorial/GameGrade.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/resources/Templates.h"
#include "game/services/CloudSdk.h"
#include "game/table/GameControl.h"
#include "game/table/RoundLayout.h"
#include "game/table/TableGeometry.h"

namespace tarnvale {

using engine::Vec2;

namespace {

/// The arrow's point sits this far inside the corner of what it points at: it reads as
/// touching that card or button, and never lands on the card beside it.
constexpr float kArrowInset = 16;

// Corners, in the card's or button's own frame.
constexpr Vec2 kTopRight{1, 1};
constexpr Vec2 kTopLeft{-1, 1};
constexpr Vec2 kBottomLeft{-1, -1};

/// The point just inside one corner of a board card lying at `centre` turned by `degrees`,
/// in board space. The arrow as drawn (turn 0) points down-left, so it touches a top-right
/// corner; upside down a bottom-left one, mirrored a top-left one, both a bottom-right one.
Vec2 cardCorner(Vec2 centre, float degrees, Vec2 corner) {
  // For an unturned card the offsets are 50 - 16 = 34 and 70 - 16 = 54, so the top-right corner of
  // a card at (-56, -111) gives (-22, -57).
  const Vec2 d{corner.x * (kCardWidth * 0.5f - kArrowInset), corner.y * (kCardHeight * 0.5f - kArrowInset)};
  const float c = std::cos(degrees * engine::kDegToRad), s = std::sin(degrees * engine::kDegToRad);
  return {centre.x + c * d.x - s * d.y, centre.y + s * d.x + c * d.y};
}

/// A node's outline on the canvas.
LayoutRect canvasBox(const engine::Node* n) {
  float l, b, r, t;
  n->localRect(l, b, r, t);
  LayoutRect box{1e9f, 1e9f, -1e9f, -1e9f};
  // All four corners are mapped because a turned node's extremes can come from different ones. The
  // result is an upright box, larger than a card turned by a slant, so overlap tests against it
  // err toward keeping the text away.
  for (Vec2 c : {Vec2{l, b}, Vec2{r, b}, Vec2{r, t}, Vec2{l, t}}) {
    const Vec2 p = n->localToWorld(c);
    box = {std::min(box.l, p.x), std::min(box.b, p.y), std::max(box.r, p.x), std::max(box.t, p.y)};
  }
  return box;
}

/// Room kept between a text box and the cards it talks about.
constexpr float kTextGap = 16;

}  // namespace

GameGrade::GameGrade(GameControl& game) : gameControl(game), curLevel(game.curLevel) {}

bool GameGrade::showGrade(bool flag) {
  GameControl& g = gameControl;
  // On level 1, and at step 2 of level 2, a call with flag false shows nothing and leaves the step
  // as it is, but still returns true. The steps of levels 10 to 90 ignore flag and return false
  // even when they put the overlay up.
  switch (curLevel) {
    case 1:
      if (gradeStep == 0) {
        if (flag) {
          g.GuideSwitch = true;
          showGrade_1_1();
          CloudSdk::CloudEvent("guide_lv1_1");
        }
        return true;
      }
      if (gradeStep == 1) {
        if (flag) {
          showGrade_1_2();
          CloudSdk::CloudEvent("guide_lv1_2");
        }
        return true;
      }
      // Step 2 uses up one call without showing anything, so the no-match hint can come at the
      // next call with flag set at the earliest.
      if (gradeStep == 2) {
        gradeStep = 3;
        return false;
      }
      if (gradeStep == 3) {
        if (flag) {
          showGrade_1_3();
          CloudSdk::CloudEvent("guide_lv1_nocard3");
        }
        return true;
      }
      return false;
    case 2:
      // The first two calls on this level only count up, whatever flag is; the combo hint then
      // waits at step 2 for a call with flag true.
      if (gradeStep == 0) {
        g.GuideSwitch = true;
        gradeStep = 1;
        return false;
      }
      if (gradeStep == 1) {
        gradeStep = 2;
        return false;
      }
      if (gradeStep == 2) {
        if (flag) {
          showGrade_2_1();
          CloudSdk::CloudEvent("guide_lv2_combo1");
        }
        return true;
      }
      if (gradeStep == 3) {
        gradeStep = 4;
        return false;
      }
      // This one appears on a call with flag false, the reverse of step 2. showGrade_2_2 moves the
      // step to 5, so a repeated call falls through.
      if (gradeStep == 4 && !flag) {
        showGrade_2_2();
        CloudSdk::CloudEvent("guide_lv2_combo2");
      }
      return false;
    case 10:
      if (gradeStep == 0) {
        g.GuideSwitch = true;
        showGrade_10("This card represents \"A\" and \"K\" at the same time. Try to collect them!");
        CloudSdk::CloudEvent("guide_lv10_AKcard");
      } else if (gradeStep == 1) {
        g.GuideSwitch = false;
        gradeStep = 2;
      }
      return false;
    case 30:
      // From here on GuideSwitch is left alone. The increment inside the step is what stops the
      // next call from showing the hint again.
      if (gradeStep == 0) {
        showGrade_30("Find the hidden hammer card to break the ice card! ");
        CloudSdk::CloudEvent("guide_lv30_icecard");
      }
      return false;
    case 50:
      if (gradeStep == 0) {
        showGrade_50("A wild card on the board can be played with any card.");
        CloudSdk::CloudEvent("guide_lv50_wildcard");
      }
      return false;
    case 70:
      if (gradeStep == 0) {
        showGrade_70("Play the Color Card with a card of the same color.");
        CloudSdk::CloudEvent("guide_lv70_colorcard");
      }
      return false;
    case 90:
      if (gradeStep == 0) showGrade_90(" Play the Colored Wildcard with any card of the same color.");
      return false;
    default: return false;
  }
}

// --- overlay ----------------------------------------------------------------------------------

void GameGrade::creteGrade() {
  engine::Engine& e = gameControl.engine();
  // hideGrade only deactivates the overlay, so later steps reuse it; after destroyGrade the
  // reference is empty and a new one is built. If creation fails, gradeTip stays empty and lay
  // returns early, though the calling step still advances gradeStep.
  if (!gradeTip) {
    GradeCtrl* ctrl = GradeCtrl::create(e, gradeTemplate, gameControl.node());
    if (!ctrl) return;
    gradeTip = engine::ComponentRef<GradeCtrl>(ctrl);
    engine::Node* n = &ctrl->node();
    // The tap-to-continue hint rides on the bottom bar, below the stock row: on a tall screen
    // the stock row moves down onto the hint's place in the template.
    engine::Node* hint = n->find("continue");
    // Only the height is taken from the bar, and only when the overlay is created; x stays as in
    // the template.
    if (const engine::Node* bar = gameControl.bottomBg(); hint && bar) {
      const Vec2 at = n->worldToLocal(bar->worldPosition().xy());
      hint->setLocalPosition(hint->localPosition().x, at.y);
    }
  }
  gradeTip->node().setActive(true);
  gradeTip->show();
}

void GameGrade::lay(const Layout& l) {
  GradeCtrl* tip = gradeTip.get();
  if (!tip) return;
  Vec2 mask = l.mask, maskSize = l.maskSize;
  std::optional<Vec2> arrow = l.arrow, textPos = l.textPos;
  if (l.board) {
    // Board points reach the overlay through the board's own scale and place.
    const Vec2 o = fromBoard({0, 0});
    // The scale is read off by mapping a unit step in x, which relies on the board being scaled
    // evenly and not turned. At a scale of 1.2 a 289 x 298 mask becomes 346.8 x 357.6.
    const float k = fromBoard({1, 0}).x - o.x;
    mask = fromBoard(mask);
    maskSize = {maskSize.x * k, maskSize.y * k};
    if (arrow) arrow = fromBoard(*arrow);
    if (textPos) textPos = fromBoard(*textPos);
  }
  // A missing text or position leaves what the overlay already holds, since the setter is not
  // called.
  if (l.text) tip->setText(*l.text);
  if (textPos) tip->setTextPos(*textPos);
  tip->setMaskPosAndRect(mask, maskSize);
  if (arrow) {
    tip->jiantou->setActive(true);
    tip->setJiantouPos(*arrow, l.dir);
  } else {
    // The overlay may be reused from a step that had an arrow, so a step without one has to switch
    // it off.
    tip->jiantou->setActive(false);
  }
  // The handler captures this object, which must therefore live as long as the overlay can call
  // it.
  if (l.tap) tip->SetCanClick([this] { hideGrade(); });
  // Runs last because it measures the text box where the lines above have put it.
  keepTextClear(l);
}

Vec2 GameGrade::fromBoard(Vec2 p) const {
  const GradeCtrl* tip = gradeTip.get();
  if (!tip) return p;
  return tip->node().worldToLocal(gameControl.gameNode->localToWorld(p));
}

const engine::Node* GameGrade::cardAt(Vec2 pos) const {
  for (const auto& ref : gameControl.gameCards)
    if (const Card* c = ref.get()) {
      // The steps repeat card positions from the level as literals. A card more than half a point
      // away is not found, and the null result means the text is not kept clear of it, while mask
      // and arrow still go to the written place.
      const Vec2 p = c->node().localPosition().xy();
      if (std::abs(p.x - pos.x) < 0.5f && std::abs(p.y - pos.y) < 0.5f) return &c->node();
    }
  return nullptr;
}

void GameGrade::keepTextClear(const Layout& l) {
  GradeCtrl* tip = gradeTip.get();
  if (!tip || !tip->textBg || !tip->textBg->activeInHierarchy()) return;
  std::vector<LayoutRect> avoid;
  if (l.target) avoid.push_back(canvasBox(l.target));
  if (l.avoidBoard)
    for (const auto& ref : gameControl.gameCards)
      if (const Card* c = ref.get()) avoid.push_back(canvasBox(&c->node()));
  if (avoid.empty()) return;
  const LayoutRect text = canvasBox(tip->textBg);
  auto clear = [&avoid](const LayoutRect& r) {
    return std::none_of(avoid.begin(), avoid.end(), [&r](const LayoutRect& a) { return a.overlaps(r); });
  };
  if (clear(text)) return;
  // The box is moved past the joint outline of everything to avoid, not past one card at a time.
  LayoutRect all = avoid.front();
  for (const LayoutRect& a : avoid)
    all = {std::min(all.l, a.l), std::min(all.b, a.b), std::max(all.r, a.r), std::max(all.t, a.t)};
  const float h = text.height();
  const float screenTop = 640 - kTextGap, screenBottom = -640 + kTextGap;
  // Above what it talks about first (the eye reads down to the cards), else below it.
  for (const float bottom : {all.t + kTextGap, all.b - kTextGap - h}) {
    // With cards up to y = 300 and a text 100 high, the first try spans 316 to 416. x is kept. If
    // neither place fits between -624 and 624, the text stays where the step put it.
    const LayoutRect moved{text.l, bottom, text.r, bottom + h};
    if (moved.t > screenTop || moved.b < screenBottom || !clear(moved)) continue;
    const Vec2 centre{(text.l + text.r) / 2, bottom + h / 2};
    // The box was measured on the canvas, but a node is placed in its parent's frame.
    const Vec2 local = tip->textBg->parent()->worldToLocal(centre);
    tip->textBg->setLocalPosition(local.x, local.y);
    return;
  }
}

Vec2 GameGrade::onOverlay(const engine::Node* n, Vec2 corner) const {
  const GradeCtrl* tip = gradeTip.get();
  if (!tip || !n) return {};
  float l, b, r, t;
  n->localRect(l, b, r, t);
  const Vec2 half{(r - l) * 0.5f, (t - b) * 0.5f};
  // Offsets start from the centre of the rectangle, so the pivot doesn't matter, and a zero corner
  // gives the centre itself. The max keeps a node under 32 points wide or high from having its
  // point cross to the opposite side.
  const Vec2 at{(l + r) * 0.5f + corner.x * std::max(0.0f, half.x - kArrowInset),
                (b + t) * 0.5f + corner.y * std::max(0.0f, half.y - kArrowInset)};
  return tip->node().worldToLocal(n->localToWorld(at));
}

float GameGrade::turnOfCardAt(Vec2 pos) const {
  for (const auto& ref : gameControl.gameCards)
    if (const Card* c = ref.get()) {
      const Vec2 p = c->node().localPosition().xy();
      if (std::abs(p.x - pos.x) < 0.5f && std::abs(p.y - pos.y) < 0.5f) return c->node().localEuler().z;
    }
  return 0;
}

Vec2 GameGrade::getActualPoint(Vec2 pos) const {
  const engine::Engine& e = gameControl.engine();
  const float w = static_cast<float>(e.screenWidth());
  const float h = static_cast<float>(e.screenHeight());
  // Only screens narrower than 9:16 push the point away from the centre. At 1080 x 2400, a = 0.8,
  // so y = -144 becomes -144 * 1.2 = -172.8.
  const float a = (h > 0 && w / h < 0.5625f) ? w * 1280.0f / (h * 720.0f) : 1.0f;
  return {pos.x, pos.y + pos.y * (1 - a)};
}

void GameGrade::hideGrade() {
  // gradeStep is not touched, so closing a hint doesn't change which one comes next.
  if (GradeCtrl* tip = gradeTip.get()) tip->node().setActive(false);
  gameControl.gamePanel->setActive(false);
}

void GameGrade::destroyGrade() {
  if (GradeCtrl* tip = gradeTip.get()) tip->node().destroy();
  gradeTip = {};
}

// --- what a step does to the round ---------------------------------------------------------------

void GameGrade::raisePanel() {
  // Call this before raising a card or tool: whichever is raised later becomes the last sibling,
  // and the reverse order would leave the panel last.
  gameControl.gamePanel->setActive(true);
  gameControl.gamePanel->setAsLastSibling();
}

void GameGrade::raiseFirstPlayable() {
  if (Card* c = gameControl.GetCanPickCard()) c->node().setAsLastSibling();
}

void GameGrade::raiseTool(engine::Node* btn, const char* event) {
  raisePanel();
  // The button joins the board's children so that its sibling order counts against theirs. Neither
  // hideGrade nor destroyGrade returns it to its former parent.
  btn->setParent(gameControl.gameNode, true);
  btn->setAsLastSibling();
  CloudSdk::CloudEvent(event);
}

// --- steps ------------------------------------------------------------------------------------

void GameGrade::showGrade_1_1() {
  creteGrade();
  ++gradeStep;
  raisePanel();
  raiseFirstPlayable();
  // The two flags after the arrow's direction are tap and board. Here a tap doesn't close the
  // hint, and the points are board points that lay must convert. The last value keeps the text off
  // the board's cards as well as the target.
  lay({std::nullopt,
       std::nullopt,
       {-56, -111},
       {289, 298},
       cardCorner({-56, -111}, 0, kTopRight),
       0,
       false,
       true,
       cardAt({-56, -111}),
       true});
}

void GameGrade::showGrade_1_2() {
  creteGrade();
  ++gradeStep;
  raiseFirstPlayable();
  lay({std::nullopt,
       std::nullopt,
       {41, -111},
       {289, 298},
       cardCorner({41, -111}, 0, kTopRight),
       0,
       false,
       true,
       cardAt({41, -111}),
       true});
}

void GameGrade::showGrade_1_3() {
  creteGrade();
  ++gradeStep;
  Vec2 top{};
  float turn = 0;
  const engine::Node* stockTop = nullptr;
  if (!gameControl.drawCards.empty())
    if (Card* c = gameControl.drawCards.back().get()) {
      c->node().setAsLastSibling();
      // The position is read from the live card, since the stock row shifts with the screen's
      // shape. With an empty stock the mask falls on the board's origin and there is no target.
      top = c->node().localPosition().xy();
      turn = c->node().localEuler().z;
      stockTop = &c->node();
    }
  // The words are about the board's cards and the stock's: the box covers neither.
  lay({"No matches left. Draw a new card!",
       Vec2{0, -55},
       top,
       {289, 298},
       cardCorner(top, turn, kTopRight),
       0,
       false,
       true,
       stockTop,
       true});
}

// onOverlay already answers in the overlay's frame, so the combo steps pass board as false; true
// would shift and scale the points a second time.
void GameGrade::showGrade_2_1() {
  creteGrade();
  ++gradeStep;
  // The arrow points up at the meter's first dots.
  lay({"Fill your Combo Meter and earn coins!",
       Vec2{0, 120},
       onOverlay(gameControl.dotBg),
       {339, 225},
       onOverlay(gameControl.dotBg, kBottomLeft),
       1,
       true,
       false,
       gameControl.dotBg});
}

void GameGrade::showGrade_2_2() {
  creteGrade();
  ++gradeStep;
  lay({"You won a Gold Combo reward!",
       Vec2{0, 120},
       onOverlay(gameControl.dotBg),
       {339, 225},
       std::nullopt,
       0,
       true,
       false,
       gameControl.dotBg});
}

void GameGrade::showGrade_Combo(const std::string& txt) {
  creteGrade();
  // This also moves level 2's sequence on by one: called at step 3, it leaves step 4.
  ++gradeStep;
  lay({txt, Vec2{0, 120}, onOverlay(gameControl.dotBg), {339, 225}, std::nullopt, 0, true, false, gameControl.dotBg});
  CloudSdk::CloudEvent("guide_lv2_combo3");
}

void GameGrade::showGrade_10(const std::string& txt) {
  creteGrade();
  ++gradeStep;
  raisePanel();
  raiseFirstPlayable();
  // The position appears three times, for mask, arrow and target, and the 12 is the card's turn;
  // all have to change together with the level's card.
  lay({txt,
       Vec2{0, 304},
       {-190, -129},
       {289, 298},
       cardCorner({-190, -129}, 12, kTopRight),
       0,
       false,
       true,
       cardAt({-190, -129})});
}

void GameGrade::showGrade_30(const std::string& txt) {
  creteGrade();
  ++gradeStep;
  raisePanel();
  lay({txt,
       Vec2{0, 427},
       {-89, 161},
       {289, 298},
       cardCorner({-89, 161}, -12, kTopRight),
       0,
       true,
       true,
       cardAt({-89, 161})});
}

void GameGrade::showGrade_50(const std::string& txt) {
  creteGrade();
  ++gradeStep;
  raisePanel();
  // The arrow's direction goes with the corner: 0 with top-right, 1 with bottom-left, 2 with
  // top-left. Changing one alone makes the arrow point away from the card.
  lay({txt,
       Vec2{0, -72},
       {-13, 289},
       {289, 298},
       cardCorner({-13, 289}, -18, kBottomLeft),
       1,
       true,
       true,
       cardAt({-13, 289})});
}

void GameGrade::showGrade_70(const std::string& txt) {
  creteGrade();
  ++gradeStep;
  raisePanel();
  lay({txt,
       Vec2{0, -184},
       {-190, 165},
       {289, 298},
       cardCorner({-190, 165}, -8, kBottomLeft),
       1,
       true,
       true,
       cardAt({-190, 165})});
}

void GameGrade::showGrade_90(const std::string& txt) {
  creteGrade();
  ++gradeStep;
  // The inset corner (-34, -54) turned by 72 degrees becomes about (41, -49), so the arrow touches
  // near (-204, 21), below and right of the centre. That is why direction 3 goes with a
  // bottom-left corner here.
  raisePanel();
  // The card lies turned by 72 degrees: its own bottom-left corner is the one lowest on the right.
  lay({txt,
       Vec2{0, -287},
       {-245, 70},
       {289, 298},
       cardCorner({-245, 70}, 72, kBottomLeft),
       3,
       true,
       true,
       cardAt({-245, 70})});
}

void GameGrade::showUndoTip() {
  creteGrade();
  // The tool tips leave gradeStep alone, so they can come between guide steps without skipping
  // one. The button is raised first, so onOverlay measures it under its new parent.
  raiseTool(gameControl.undoBtn, "guide_undo");
  lay({"You missed a card. Undo your move.",
       getActualPoint({0, -144}),
       onOverlay(gameControl.undoBtn),
       {289, 298},
       onOverlay(gameControl.undoBtn, kTopRight),
       0,
       false,
       false,
       gameControl.undoBtn});
}

void GameGrade::showAdd5Tip() {
  creteGrade();
  raiseTool(gameControl.add5Btn, "guide_+5card");
  lay({"You are out of cards. Draw five more cards.",
       getActualPoint({0, 100}),
       onOverlay(gameControl.add5Btn),
       {309, 318},
       onOverlay(gameControl.add5Btn, kTopRight),
       0,
       false,
       false,
       gameControl.add5Btn});
}

void GameGrade::showWildTip() {
  creteGrade();
  raiseTool(gameControl.wildBtn, "guide_lv5_daily");
  lay({"No more matches. Draw a Wild Card. ",
       getActualPoint({0, -119}),
       onOverlay(gameControl.wildBtn),
       {309, 318},
       onOverlay(gameControl.wildBtn, kTopLeft),
       2,
       false,
       false,
       gameControl.wildBtn});
}

void GameGrade::add2CardTip(engine::Vec3 pos) {
  creteGrade();
  ++gradeStep;
  raisePanel();
  gameControl.GuideSwitch = true;
  // pos is in board points and must match the card's own position to within half a point.
  // Otherwise turnOfCardAt returns 0 and the arrow is placed as if the card were upright.
  lay({"Reveal the +2 Card to get additional cards!",
       Vec2{0, 314},
       pos.xy(),
       {237, 281},
       cardCorner(pos.xy(), turnOfCardAt(pos.xy()), kTopRight),
       0,
       false,
       true,
       cardAt(pos.xy())});
}

}  // namespace tarnvale
