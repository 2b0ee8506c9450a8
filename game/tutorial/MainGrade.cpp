#include "game/tutorial/MainGrade.h"

#include <climits>

#include "engine/Engine.h"
#include "engine/anim/Effects.h"
#include "engine/core/Log.h"
#include "engine/resources/Templates.h"
#include "engine/scene/Node.h"
#include "game/map/MainScene.h"
#include "game/records/DataManager.h"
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

/// The guide of the home screen `main` refers to, when it is still `guide`.
MainGrade* alive(const engine::ComponentRef<MainScene>& main, const MainGrade* guide) {
  MainScene* m = main.get();
  return m && m->mainGrade.get() == guide ? static_cast<MainGrade*>(m->mainGrade.get()) : nullptr;
}

}  // namespace

MainGrade::MainGrade(MainScene& main) : mainScene(main), curLevel(main.curLevel) {}

bool MainGrade::showGrade() {
  if (curLevel == 2) {
    if (gradeStep == 0) {
      gradeStep = 1;
      return false;
    }
    if (gradeStep == 1) {
      showGrade_1();
      CloudSdk::CloudEvent("guide_lv1_20000coins4");
      return true;
    }
  }
  return false;
}

void MainGrade::creteGrade() {
  if (gradeTip) return;
  engine::Engine& e = mainScene.engine();
  Node* n = e.templates().instantiate(gradeTemplate, &mainScene.node());
  if (!n) return;
  GradeCtrl* ctrl = n->getComponent<GradeCtrl>();
  if (!ctrl) ctrl = n->addComponent<GradeCtrl>();
  gradeTip = engine::ComponentRef<GradeCtrl>(ctrl);
  const float w = static_cast<float>(e.screenWidth());
  const float h = static_cast<float>(e.screenHeight());
  if (h > 0 && w / h < 0.5625f) n->setLocalScale(Vec3{e.fitFactor(), e.fitFactor(), 1});
  ctrl->show();
}

Vec2 MainGrade::getActualPoint(Vec2 pos) const {
  const engine::Engine& e = mainScene.engine();
  const float w = static_cast<float>(e.screenWidth());
  const float h = static_cast<float>(e.screenHeight());
  const float a = (h > 0 && w / h < 0.5625f) ? w * 1280.0f / (h * 720.0f) : 1.0f;
  return {pos.x, pos.y + pos.y * (1 - a)};
}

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
  GradeCtrl* tip = gradeTip.get();
  Node* start = mainScene.startBtn;
  CloudSdk::CloudEvent("guide_lv1_continue5");
  if (!tip || !start) return;
  tip->setText("Continue playing levels!");
  // The button's place on the overlay; the text stands above it and the arrow's tip at
  // its upper right corner.
  float l, b, r, t;
  start->localRect(l, b, r, t);
  const Vec2 btn = tip->node().worldToLocal(start->localToWorld({(l + r) * 0.5f, (b + t) * 0.5f}));
  const Vec2 corner = tip->node().worldToLocal(start->localToWorld({r - 40, t - 20}));
  tip->setTextPos({0, btn.y + 250});
  tip->setMaskPosAndRect({0, 0}, {0, 0});
  tip->jiantou->setActive(true);
  tip->setJiantouPos(corner, 0);
  // Lifted above the overlay and the screen's panel: the one thing left to press.
  start->setParent(&mainScene.node(), true);
}

void MainGrade::hideGrade() {
  if (GradeCtrl* tip = gradeTip.get()) tip->node().setActive(false);
}

void MainGrade::destroyGrade() {
  if (GradeCtrl* tip = gradeTip.get()) tip->node().destroy();
  gradeTip = {};
  if (curLevel == 2 && giftCredited_ && !giftFlown_) {
    giftFlown_ = true;
    flyCoin();
    showGuang();
  }
}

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
