#include "game/tutorial/MainGrade.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/Engine.h"
#include "engine/anim/Effects.h"
#include "engine/core/Log.h"
#include "engine/resources/Templates.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"
#include "game/album/PasterManager.h"
#include "game/map/MainScene.h"
#include "game/map/PageView.h"
#include "game/records/DataManager.h"
#include "game/records/TimeKeys.h"
#include "game/records/TimeManger.h"
#include "game/rewards/CoinFlight.h"
#include "game/services/CloudSdk.h"
#include "game/table/ConstValue.h"
#include "uikit/AudioManger.h"

namespace tarnvale {
namespace {

using engine::Node;
using engine::Vec2;
using engine::Vec3;

constexpr const char* kGiftText = "Great\xEF\xBC\x81Here are 20000 coins for you! ";
constexpr const char* kGiftGlow = "Prefabs/jinbiguang";

/// The highlight reaches this far around the button it shows.
constexpr float kHoleMargin = 18;
/// The arrow's point sits this far inside the corner of what it points at, so that it
/// reads as touching the button and never the one beside it.
constexpr float kArrowInset = 16;
/// Space kept between the text box and the highlight or the arrow it was moved clear of.
constexpr float kTextGap = 14;

/// The album's tab in the bottom bar's list of page buttons.
constexpr int kAlbumTab = 2;
constexpr int kMapPage = 1;

/// The guide of the home screen `main` refers to, when it is still `guide`.
MainGrade* alive(const engine::ComponentRef<MainScene>& main, const MainGrade* guide) {
  MainScene* m = main.get();
  return m && m->mainGrade.get() == guide ? static_cast<MainGrade*>(m->mainGrade.get()) : nullptr;
}

void setActive(Node* n, bool on) {
  if (n) n->setActive(on);
}

/// The corner (in x and y, -1 or +1) of its target that the arrow's point touches with turn
/// `dir`: as drawn the arrow points down and to the left, so it touches a top-right corner;
/// upside down a bottom-left one, mirrored a top-left one, both a bottom-right one.
Vec2 cornerFor(int dir) {
  switch (dir) {
    case 1: return {-1, -1};
    case 2: return {-1, 1};
    case 3: return {1, -1};
    default: return {1, 1};
  }
}

/// The rectangle that holds `n` as drawn, in the space of `frame`.
MainGrade::Box boxIn(const Node& n, const Node& frame) {
  float l, b, r, t;
  n.localRect(l, b, r, t);
  MainGrade::Box box{1e9f, 1e9f, -1e9f, -1e9f};
  for (const Vec2 c : {Vec2{l, b}, Vec2{l, t}, Vec2{r, b}, Vec2{r, t}}) {
    const Vec2 p = frame.worldToLocal(n.localToWorld(c));
    box.left = std::min(box.left, p.x);
    box.right = std::max(box.right, p.x);
    box.bottom = std::min(box.bottom, p.y);
    box.top = std::max(box.top, p.y);
  }
  return box;
}

MainGrade::Box grown(MainGrade::Box b, float by) { return {b.left - by, b.bottom - by, b.right + by, b.top + by}; }

MainGrade::Box around(Vec2 centre, Vec2 size) {
  return {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, centre.x + size.x * 0.5f, centre.y + size.y * 0.5f};
}

}  // namespace

MainGrade::MainGrade(MainScene& main) : mainScene(main), curLevel(main.curLevel) { hideLockedButtons(); }

void MainGrade::hideLockedButtons() {
  MainScene& m = mainScene;
  if (curLevel < 3) setActive(m.starCheckBtn, false);
  if (curLevel <= 3) setActive(m.harvestBtn, false);
  if (curLevel <= 5) setActive(m.videoBtn, false);
  if (curLevel <= 12) setActive(m.taskBtn, false);
}

bool MainGrade::showGrade() {
  switch (curLevel) {
    case 2:
      if (gradeStep == 0) {
        gradeStep = 1;
        return false;
      }
      if (gradeStep == 1) {
        showGrade_1();
        CloudSdk::CloudEvent("guide_lv1_20000coins4");
        return true;
      }
      return false;
    case 3:
      if (gradeStep != 0) return false;
      showGrade_3();
      return true;
    case 4:
      if (gradeStep == 0) {
        gradeStep = 1;
        return false;
      }
      if (gradeStep == 1) {
        showGrade_4();
        return true;
      }
      return false;
    case 9:
      if (gradeStep == 0) {
        gradeStep = 1;
        return false;
      }
      // "Your Star Chest is full!" is only said of a full chest: a player short of 20
      // stars here is not sent to a chest that would only ask for more.
      if (gradeStep == 1 && DataManager::GetGameData().stars >= kChestStars) {
        showGrade_5();
        return true;
      }
      return false;
    case kAlbumLevel:
      if (gradeStep == 0) {
        gradeStep = 1;
        return false;
      }
      if (gradeStep == 1) {
        if (TimeManger::GetTimeInfo().gradePaster) return false;
        gradeStep = 2;
        mainScene.showFreePack();
        return true;
      }
      if (gradeStep == 2) {
        showGrade_13();
        return true;
      }
      if (gradeStep == 3) {
        finishStickerSteps();
        return true;
      }
      return false;
    default: return false;
  }
}

bool MainGrade::resumeGrade() {
  if (curLevel != kAlbumLevel || gradeStep != 0 || TimeManger::GetTimeInfo().gradePaster) return false;
  // The free pack is the player's once its stickers are drawn (they are saved then); a
  // pack left unopened is offered again.
  bool opened = false;
  for (const auto& page : PasterManager::album())
    for (const Paster& p : page) opened = opened || p.num > 0;
  engine::logInfo(std::string("home guide: the sticker steps of level 13 go on from ") +
                  (opened ? "the album tab" : "the free pack"));
  setActive(mainScene.panel, true);
  gradeStep = opened ? 2 : 1;
  if (!opened) return showGrade();
  // The album tab's step waits for the screen's first frame, when the album page has
  // taken its tab and the pages stand where they will.
  const engine::ComponentRef<MainScene> main(&mainScene);
  const MainGrade* self = this;
  mainScene.engine().tweens().delayedCall(
      0.1f,
      [main, self] {
        if (MainGrade* g = alive(main, self); g && g->gradeStep == 2) g->showGrade();
      },
      &mainScene.node());
  return true;
}

// --- overlay ----------------------------------------------------------------------------------

void MainGrade::creteGrade() {
  engine::Engine& e = mainScene.engine();
  if (!gradeTip) {
    GradeCtrl* ctrl = GradeCtrl::create(e, gradeTemplate, mainScene.node());
    if (!ctrl) return;
    gradeTip = engine::ComponentRef<GradeCtrl>(ctrl);
  }
  gradeTip->node().setActive(true);
  gradeTip->node().setAsLastSibling();
  gradeTip->show();
}

Vec2 MainGrade::getActualPoint(Vec2 pos) const {
  const engine::Engine& e = mainScene.engine();
  const float w = static_cast<float>(e.screenWidth());
  const float h = static_cast<float>(e.screenHeight());
  const float a = (h > 0 && w / h < 0.5625f) ? w * 1280.0f / (h * 720.0f) : 1.0f;
  return {pos.x, pos.y + pos.y * (1 - a)};
}

MainGrade::Box MainGrade::onOverlay(const Node* n) const {
  const GradeCtrl* tip = gradeTip.get();
  if (!tip || !n) return {};
  Box box = boxIn(*n, tip->node());
  // A button on a page that is still gliding in (or out of view) is laid out where it
  // stands once its page is in the middle.
  const PageView* view = ConstValue::pageView.get();
  const Node* viewNode = view ? &view->node() : nullptr;
  for (const Node* p = n; viewNode && p && p->parent(); p = p->parent())
    if (p->parent()->parent() == viewNode) {
      const Vec2 off = tip->node().worldToLocal({viewNode->worldPosition().x, 0}) -
                       tip->node().worldToLocal({p->worldPosition().x, 0});
      box.left += off.x;
      box.right += off.x;
      break;
    }
  return box;
}

void MainGrade::lay(const std::string& txt, Vec2 textAt, const Box& target, int dir, Node* press) {
  GradeCtrl* tip = gradeTip.get();
  if (!tip) return;
  const Box hole = grown(target, kHoleMargin);
  Vec2 arrowTip;
  tip->setText(txt);
  tip->setMaskPosAndRect(hole.centre(), hole.size());

  const engine::Engine& e = mainScene.engine();
  const Vec3 scale = tip->node().localScale();
  const float sx = std::abs(scale.x) > 0 ? std::abs(scale.x) : 1;
  const float sy = std::abs(scale.y) > 0 ? std::abs(scale.y) : 1;
  const float reachY = engine::kCanvasHeight * 0.5f / sy;
  const float reachX = e.screenHeight() > 0 ? engine::kCanvasHeight * 0.5f * static_cast<float>(e.screenWidth()) /
                                                  static_cast<float>(e.screenHeight()) / sx
                                            : engine::kCanvasWidth * 0.5f;
  auto pointAt = [&](int turn) {
    const Vec2 corner = cornerFor(turn);
    const Vec2 half = target.size() * 0.5f;
    const Vec2 tipAt = target.centre() + Vec2{corner.x * std::max(0.0f, half.x - kArrowInset),
                                              corner.y * std::max(0.0f, half.y - kArrowInset)};
    tip->setJiantouPos(tipAt, turn);
    arrowTip = tipAt;
    return boxIn(*tip->jiantou, tip->node());
  };
  tip->jiantou->setActive(true);
  Box arrow = pointAt(dir);
  // A button near a side of the screen is pointed at from the inside: the arrow turned
  // the other way round, so that none of it is cut off by the edge.
  if (arrow.left < -reachX || arrow.right > reachX) {
    static constexpr int kMirrored[] = {2, 3, 0, 1};  // by turn 0..3 (4 draws as 0)
    tip->jiantou->setLocalEuler({0, 0, 0});
    const int mirrored = kMirrored[dir >= 0 && dir <= 3 ? dir : 0];
    arrow = pointAt(mirrored);
    // Wider than the screen allows either way (the missions' progress row): the point moves
    // along the edge, still inside what it points at, until the arrow fits.
    const float over = arrow.left < -reachX ? -reachX - arrow.left : arrow.right > reachX ? reachX - arrow.right : 0;
    if (over != 0) {
      const float x = std::clamp(arrowTip.x + over, target.left + kArrowInset, target.right - kArrowInset);
      arrowTip = Vec2{x, arrowTip.y};
      tip->setJiantouPos(arrowTip, mirrored);
      arrow = boxIn(*tip->jiantou, tip->node());
    }
  }

  // The text box must leave what it talks about in view: where the step's place for it
  // would cover the highlight or the arrow, it moves just above or below both, on the side
  // nearer that place that still fits on the screen.
  const Vec2 boxSize = tip->textBg->size();
  Box text = around(textAt, boxSize);
  const Box keep = grown(hole, kTextGap);
  const Box arrowKeep = grown(arrow, kTextGap);
  if (text.overlaps(keep) || text.overlaps(arrowKeep)) {
    const float reach = reachY;
    const float below = std::min(keep.bottom, arrowKeep.bottom) - boxSize.y * 0.5f;
    const float above = std::max(keep.top, arrowKeep.top) + boxSize.y * 0.5f;
    const bool belowFits = below - boxSize.y * 0.5f >= -reach;
    const bool aboveFits = above + boxSize.y * 0.5f <= reach;
    float y = std::abs(below - textAt.y) <= std::abs(above - textAt.y) ? below : above;
    if (y == below && !belowFits && aboveFits) y = above;
    if (y == above && !aboveFits && belowFits) y = below;
    text = around({textAt.x, y}, boxSize);
  }
  tip->setTextPos(text.centre());
  target_ = press ? press->handle() : engine::NodeHandle{};
}

void MainGrade::lift(Node* button) {
  // Onto the screen's root, in front of its panel and the overlay: the one thing to press.
  if (!button) return;
  button->setParent(&mainScene.node(), true);
  button->setAsLastSibling();
}

Node* MainGrade::albumTab() const {
  if (const PageView* view = ConstValue::pageView.get(); view && view->normalBtns.size() > kAlbumTab)
    if (Node* tab = view->normalBtns[kAlbumTab]) return tab;
  return mainScene.node().find("bottomBg/normal2");
}

void MainGrade::hideGrade() {
  if (GradeCtrl* tip = gradeTip.get()) tip->node().setActive(false);
}

void MainGrade::destroyGrade() {
  if (GradeCtrl* tip = gradeTip.get()) tip->node().destroy();
  gradeTip = {};
  target_ = {};
  if (curLevel == 2 && giftCredited_ && !giftFlown_) {
    giftFlown_ = true;
    flyCoin();
    showGuang();
  }
}

// --- steps ------------------------------------------------------------------------------------

void MainGrade::payGift() {
  if (giftCredited_) return;
  giftCredited_ = true;
  GameData& data = DataManager::GetGameData();
  data.coin = data.coin > INT32_MAX - kGiftCoins ? INT32_MAX : data.coin + kGiftCoins;
  DataManager::SetGameData();
  // The counters count the gift in as its coins land.
  shown_ = data.coin - kGiftCoins;
  mainScene.RefreshCoin(shown_);
}

void MainGrade::showGrade_1() {
  // The gift is the player's from the moment it is offered, saved right after the level
  // map saved the level: leaving the game before the tap loses only the flight.
  payGift();
  ++gradeStep;
  creteGrade();
  GradeCtrl* tip = gradeTip.get();
  if (!tip) {
    // Without the overlay the coins fly at once, and the guide goes on.
    destroyGrade();
    return;
  }
  tip->setText(kGiftText);
  tip->setTextPos({0, -50});
  tip->setMaskPosAndRect({0, 0}, {0, 0});
  tip->jiantou->setActive(false);
  if (Node* glow = mainScene.engine().templates().instantiate(kGiftGlow, &tip->node())) {
    glow->setLocalPosition(0, 150);
    glow->setSiblingIndex(tip->textBg->siblingIndex());  // under the text box
  }
  tip->SetCanClick([this] { destroyGrade(); });
}

void MainGrade::showGrade_2() {
  ++gradeStep;
  creteGrade();
  CloudSdk::CloudEvent("guide_lv1_continue5");
  Node* start = mainScene.startBtn;
  if (!gradeTip || !start) return;
  const Box btn = onOverlay(start);
  lay("Continue playing levels!", {0, btn.top + 190}, btn, 0, start);
  // No highlight: the play button stands in front of the dark layer on its own.
  gradeTip->setMaskPosAndRect({0, 0}, {0, 0});
  lift(start);
}

void MainGrade::showGrade_3() {
  ++gradeStep;
  creteGrade();
  CloudSdk::CloudEvent("guide_lv2_chest");
  if (!gradeTip) return;
  lay("Collect Stars to unlock your Star Chest!", {0, 80}, onOverlay(mainScene.starCheckBtn), 1, nullptr);
  gradeTip->SetCanClick([this] { destroyGrade(); });
}

void MainGrade::showGrade_4() {
  ++gradeStep;
  creteGrade();
  CloudSdk::CloudEvent("guide_lv3_harvest");
  Node* garden = mainScene.harvestBtn;
  if (!gradeTip || !garden) return;
  setActive(garden, true);
  lay("Collect gold from your Golden Garden!", {0, 80}, onOverlay(garden), 3, garden);
  lift(garden);
}

void MainGrade::showGrade_5() {
  ++gradeStep;
  creteGrade();
  CloudSdk::CloudEvent("guide_chest_full");
  Node* chest = mainScene.starCheckBtn;
  if (!gradeTip || !chest) return;
  lay("Your Star Chest is full!", {0, 80}, onOverlay(chest), 1, chest);
  lift(chest);
}

void MainGrade::showGrade_13() {
  ++gradeStep;
  creteGrade();
  setActive(mainScene.panel, true);
  Node* tab = albumTab();
  if (!gradeTip || !tab) return;
  lay("You get some pasters!", getActualPoint({0, -200}), onOverlay(tab), 0, tab);
  if (Node* bar = tab->parent()) {
    tabParent_ = bar->handle();
    tabIndex_ = tab->siblingIndex();
  }
  lift(tab);
}

void MainGrade::finishStickerSteps() {
  gradeStep = 4;
  setActive(mainScene.panel, false);
  destroyGrade();
  if (Node* tab = albumTab()) {
    Node* bar = tabParent_.get();
    if (!bar) bar = mainScene.node().find("bottomBg");
    if (bar) {
      tab->setParent(bar, true);
      if (tabIndex_ >= 0) tab->setSiblingIndex(tabIndex_);
    }
  }
  TimeInfo& info = TimeManger::GetTimeInfo();
  info.welcomeDay = dayKey();
  info.gradePaster = true;
  TimeManger::SetTimeInfo();
  CloudSdk::CloudEvent("guide_lv12_sticker3");
  // The missions step follows the main tab; a swipe back to the map's page is the same.
  if (PageView* view = ConstValue::pageView.get()) {
    const engine::ComponentRef<MainScene> main(&mainScene);
    const MainGrade* self = this;
    view->OnPageChanged.push_back([main, self](int index) {
      MainGrade* g = alive(main, self);
      if (g && index == kMapPage && g->gradeStep == 4) g->mainScene.OnMainBtnClick();
    });
  }
}

void MainGrade::showGrade_13TaskBtn() {
  ++gradeStep;
  setActive(mainScene.panel, true);
  creteGrade();
  Node* task = mainScene.taskBtn;
  if (!gradeTip || !task) return;
  setActive(task, true);
  lay("Complete daily tasks to earn stickers packs", {0, -10}, onOverlay(task), 1, task);
}

void MainGrade::showTaskComplete() {
  ++gradeStep;
  creteGrade();
  if (!gradeTip) return;
  // The missions page is the newest window on the screen.
  Node* progress = nullptr;
  const auto& children = mainScene.node().children();
  for (auto it = children.rbegin(); it != children.rend() && !progress; ++it)
    if ((*it)->name() == "page4" && !(*it)->destroyPending()) progress = (*it)->find("Progress");
  const Box target = progress ? onOverlay(progress) : around({40, 417}, {802, 380});
  lay("Comleted mission give you progress towards the sticker packs.", {0, -166}, target, 1, nullptr);
  gradeTip->SetCanClick([this] { destroyGrade(); });
}

// --- the coin gift ----------------------------------------------------------------------------

void MainGrade::flyCoin() {
  AudioManger::getInstance().PlaySound("flyCoin", 0);
  CoinFlight::Path path;
  path.from = kGiftFrom;
  path.to = kGiftTo;
  path.startScale = 0.8f;
  path.jumpPower = 80;
  path.jumpTime = 0.6f;
  path.peakScale = 1.3f;
  path.peakTime = 0.3f;
  path.backScale = 0.8f;
  path.backAt = 0.3f;
  const engine::ComponentRef<MainScene> main(&mainScene);
  const MainGrade* self = this;
  CoinFlight::fly(
      &mainScene.node(), path,
      [main, self](int j) {
        MainGrade* g = alive(main, self);
        if (!g) return;
        MainScene& m = g->mainScene;
        if (m.topBg)
          engine::Effects::spawn(m.engine(), "Particals/carrot", &m.node(),
                                 m.topBg->localPosition() + Vec3{-11, -40, 0});
        g->shown_ += CoinFlight::share(kGiftCoins, j);
        m.RefreshCoin(g->shown_);
      },
      [main, self](int j) {
        if (j != CoinFlight::kCoins - 1) return;
        if (MainGrade* g = alive(main, self)) g->showGrade_2();
      });
}

void MainGrade::showGuang() { CoinFlight::glow(&mainScene.node(), "Particals/Emissive01", kGiftFrom); }

}  // namespace tarnvale
