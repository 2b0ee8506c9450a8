/*
 * Runs the garden window from the stored stamp of the last collection. On opening, awake finds the
 * parts by path, asks currentHarvest for the field's state and shows readyLook or growingLook;
 * while the field grows, Timer asks again every second. Both the collect button and the add-coins
 * video end in collect, which saves coins and stamp, then starts the animations; refresh closes
 * that phase five seconds later. The flags collecting_ and closed_ turn away payments that arrive
 * during a flight or after closing. A finished video comes back through onCompleteCallBack, which
 * queues freeCoin or DoSpeed by name.
 */
#include "game/garden/HarvestLayer.h"

#include <climits>
#include <utility>

#include "engine/Engine.h"
#include "engine/anim/Effects.h"
#include "engine/core/Log.h"
#include "engine/resources/Templates.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/garden/HarvestRules.h"
#include "game/garden/HarvestTimer.h"
#include "game/map/MainScene.h"
#include "game/records/DataManager.h"
#include "game/records/TimeKeys.h"
#include "game/records/TimeManger.h"
#include "game/results/ResultParts.h"
#include "game/services/CloudSdk.h"
#include "game/services/SDKApiToolClass.h"
#include "game/table/ConstValue.h"
#include "uikit/AudioManger.h"
#include "uikit/ScreenFit.h"
#include "uikit/Utils.h"
#include "uikit/WindowParts.h"

namespace tarnvale {
namespace {

using engine::Node;
using engine::NodeHandle;
using engine::Vec3;

// Where the plants go back to in their plots, and the butterflies to their spots.
constexpr Vec3 kPlantHome{-4, 21.2f, 0};
constexpr Vec3 kButterflyHome{0, 45, 0};
// The field's middle, where the collection's coins start and the video's coins land.
constexpr Vec3 kFieldMiddle{0, -100, 0};
// The video button, where the video's six coins leave from.
constexpr Vec3 kVideoCoinsFrom{155, -426, 0};
// The counter's coin in a window on a canvas-shaped screen, when there is no top bar to ask.
constexpr Vec3 kCounterFallback{-10, 590, 0};
constexpr float kTopBarLift = 120;
// "shifted 0.1 down" of the game's world units, in canvas points.
constexpr float kBurstDrop = 10;

void playSound(const char* name) { AudioManger::getInstance().PlaySound(name, 0); }

// A null node, an empty sprite name or a node without an Image changes nothing, so the picture
// already shown stays.
void setSprite(Node* n, const std::string& sprite, bool nativeSize) {
  if (!n || sprite.empty()) return;
  if (auto* image = n->getComponent<engine::Image>()) {
    image->setSprite(sprite);
    if (nativeSize) image->setNativeSize();
  }
}

HarvestTimer* homeButtonTimer() {
  MainScene* home = ConstValue::main.get();
  return home && home->harvestBtn ? home->harvestBtn->getComponent<HarvestTimer>() : nullptr;
}

/// Adds coins without running past the largest balance a record holds.
void addCoins(GameData& data, int amount) {
  // The credit is measured by the difference in balance: if 2500 is due and only 100 fits, 100 <
  // 2500 writes the log line.
  const int32_t before = data.coin;
  creditAmount(data.coin, amount);
  if (data.coin - before < amount)
    engine::logWarn("garden: the coin balance is at its limit; it stays at " + std::to_string(data.coin));
}

void logEvent(const char* name) { CloudSdk::CloudEvent(name, "level", DataManager::GetGameData().curlevel); }

}  // namespace

void HarvestLayer::awake() {
  ScreenFit::applyNarrow(&node());
  tudiObject = windowPart(*this, "tudi");
  // Node names count from 1 and the arrays from 0, so "tudi/ken1/hua" fills flowers_[0]. Plants
  // and butterflies are held by handle because they change parents in flight.
  for (int k = 1; k <= kPlots; ++k) {
    plots_[k - 1] = windowPart(*this, "tudi/ken" + std::to_string(k));
    flowers_[k - 1] = windowPart(*this, "tudi/ken" + std::to_string(k) + "/hua")->handle();
  }
  for (int j = 1; j <= kCorners; ++j) {
    corners_[j - 1] = windowPart(*this, "tudi/gaidi" + std::to_string(j));
    butterflies_[j - 1] = windowPart(*this, "tudi/gaidi" + std::to_string(j) + "/hudie")->handle();
  }
  collectBtn = windowButton(*this, "collectBtn", [this] { collectClick(); });
  videoBtn = windowButton(*this, "videoBtn", [this] { videoClick(); });
  videoBtn2 = windowButton(*this, "videoBtn2", [this] { videoClick222(); });
  closeBtn = windowButton(*this, "closeBtn", [this] { closeClick(); });
  harvestTxt = windowPart(*this, "time");
  // The invoke calls find these methods by string, so a name changed here has to change in those
  // calls too.
  defineMethod("Timer", [this] { Timer(); });
  defineMethod("refresh", [this] { refresh(); });
  defineMethod("freeCoin", [this] { freeCoin(); });
  defineMethod("DoSpeed", [this] { DoSpeed(); });
  defineMethod("glow", [this] { glow(); });
  defineMethod("hudieFly", [this] { hudieFly(); });

  Utils::popTrans(windowPart(*this, "Image"), 0);
  Utils::popScale(tudiObject, 0);
  Utils::popScale(windowPart(*this, "title"), 0.1f);

  const HarvestGrowth g = currentHarvest();  // first: a repaired clock also settles the day's speed-up
  canSpeed = TimeManger::GetTimeInfo().harvestSpeedDay != dayKey();
  if (g.ready) {
    readyLook();
    return;
  }
  growingLook(g.remaining);
  invokeRepeating("Timer", 1, 1);
}

// --- the two looks -------------------------------------------------------------------------------

void HarvestLayer::readyLook() {
  totalTime = 0;
  harvestTxt->setActive(false);
  setCollectSprite(0);
  collectBtn->setInteractable(true);
  collectBtn->node().setActive(true);
  collectBtn->node().setLocalPosition(kCollectBeside);
  videoBtn->node().setActive(true);
  // A speed-up offered to a field that has grown by itself would only use up the day's.
  videoBtn2->node().setActive(false);
  stage_ = 0;
  setPlants(stageSprite(0));
  setButterflies(hudieSp[0]);
}

// Notes the shown stage in stage_. Timer and refresh compare that with the clock's stage, so the
// whole look is rebuilt when the stage changes and not at each tick.
void HarvestLayer::growingLook(int remaining) {
  totalTime = remaining;
  showCountdown(remaining);
  videoBtn->node().setActive(false);
  collectBtn->setInteractable(false);
  setCollectSprite(1);
  stage_ = harvestStage(remaining, ConstValue::HARVEST_TIME);
  setPlants(stageSprite(stage_));
  setButterflies(hudieSp[1]);
  videoBtn2->node().setActive(canSpeed);
  collectBtn->node().setLocalPosition(canSpeed ? kCollectBeside : kCollectAlone);
}

std::string HarvestLayer::stageSprite(int stage) const {
  // [0] grown, [1] just sown, [2] sprouting, [3] budding; a missing stage shows as sown.
  static constexpr int kEntry[] = {0, 3, 2, 1};
  // With four sprites, stage 3 takes entry 1, stage 2 entry 2 and stage 1 entry 3. With only two,
  // stages 2 and 1 fall back to entry 1. An empty result leaves the plants' picture unchanged.
  const size_t entry = static_cast<size_t>(kEntry[stage < 0 || stage > 3 ? 0 : stage]);
  if (entry < seedSp.size()) return seedSp[entry];
  return seedSp.size() > 1 ? seedSp[1] : std::string();
}

// A plant whose parent is not its plot is in the air and is passed over; flyPlant gives it the
// sown sprite when it comes home.
void HarvestLayer::setPlants(const std::string& sprite) {
  for (int k = 0; k < kPlots; ++k)
    if (Node* f = flowers_[k].get(); f && f->parent() == plots_[k]) setSprite(f, sprite, true);
}

void HarvestLayer::setButterflies(const std::string& sprite) {
  for (int j = 0; j < kCorners; ++j)
    if (Node* b = butterflies_[j].get(); b && b->parent() == corners_[j]) setSprite(b, sprite, true);
}

void HarvestLayer::setCollectSprite(int entry) {
  setSprite(&collectBtn->node(), collectSp[static_cast<size_t>(entry)], false);
}

void HarvestLayer::showCountdown(int seconds) {
  harvestTxt->setActive(true);
  Node* text = harvestTxt->childNamed("Text");
  if (auto* t = text ? text->getComponent<engine::Text>() : nullptr) t->setText(harvestCountdown(seconds));
}

void HarvestLayer::Timer() {
  // The time left is worked out anew from the stamp, not counted down, so late ticks add no drift
  // and a stamp moved back by DoSpeed is noticed at the next tick.
  const HarvestGrowth g = currentHarvest();
  if (g.ready) {
    cancelInvoke("Timer");
    readyLook();
    return;
  }
  totalTime = g.remaining;
  showCountdown(totalTime);
  // The plants grow a stage at a time; not while a collection's plants are in the air.
  if (!collecting_ && harvestStage(totalTime, ConstValue::HARVEST_TIME) != stage_) growingLook(totalTime);
}

// --- collecting ----------------------------------------------------------------------------------

void HarvestLayer::collectClick() { collect(0); }

// The order matters beyond the saving: coinFlight reads a balance that addCoins must already have
// raised, and the home button's refresh needs the new stamp in place, because its own timer
// recounts from that stamp a second later.
bool HarvestLayer::collect(int extraCoins) {
  if (collecting_ || closed_) return false;
  if (!currentHarvest().ready) {
    engine::logInfo("garden: nothing to collect while the field grows");
    return false;
  }
  // The coins and the new hour are saved before anything moves: leaving the game during
  // the flight loses nothing, and the field cannot be collected twice.
  TimeInfo& info = TimeManger::GetTimeInfo();
  GameData& data = DataManager::GetGameData();
  info.harvestTime = secondStamp();
  addCoins(data, kHarvestCoins + extraCoins);
  TimeManger::SetTimeInfo();
  DataManager::SetGameData();
  collecting_ = true;
  if (HarvestTimer* button = homeButtonTimer()) button->refresh();

  collectBtn->setInteractable(false);
  collectBtn->node().setActive(false);
  // closeClick tests this button, so the window cannot be closed through it until refresh turns it
  // on again.
  closeBtn->setInteractable(false);
  playSound("harvest");
  invoke("glow", 0.6f);
  for (int k = 1; k <= kPlots; ++k) flyPlant(k);
  for (int j = 1; j <= kCorners; ++j) flyButterfly(j);

  totalTime = ConstValue::HARVEST_TIME;
  cancelInvoke("Timer");
  invokeRepeating("Timer", 1, 1);
  videoBtn->node().setActive(false);
  videoBtn2->node().setActive(false);
  setCollectSprite(1);
  // Set by hand, as growingLook would also change plants that have not taken off yet; each one
  // turns to the sown sprite on its return.
  stage_ = 3;
  showCountdown(totalTime);
  if (!canSpeed) collectBtn->node().setLocalPosition(kCollectAlone);
  invoke("refresh", 5);
  coinFlight();
  return true;
}

// Plant k waits 0.05 * k seconds, so they leave one after another. Plant 1 starts at 0.05 s and is
// back in its plot, faded out, at 1.55 s; plant 24 starts at 1.2 s and is back at 2.7 s. After
// another 2.4 s the burst plays and the plant fades in.
void HarvestLayer::flyPlant(int k) {
  Node* f = flowers_[k - 1].get();
  Node* plot = plots_[k - 1];
  if (!f || f->parent() != plot) return;
  engine::Engine& e = engine();
  engine::TweenManager& tw = e.tweens();
  const Vec3 to{e.random().range(-10.0f, 10.0f), e.random().range(-148.0f, -135.0f), 0};
  const NodeHandle fh = f->handle();
  const NodeHandle windowH = node().handle();
  const NodeHandle plotH = plot->handle();
  const std::string sown = seedSp.size() > 1 ? seedSp[1] : std::string();
  engine::Tween& seq = tw.sequence(f);
  seq.appendInterval(0.05f * static_cast<float>(k))
      .append(tw.scale(f, 1.3f, 0.2f))
      .appendCallback([fh, windowH] {
        Node* n = fh.get();
        if (Node* w = windowH.get(); n && w) n->setParent(w, true);
      })
      .append(tw.moveLocal(f, to, 0.8f))
      .append(tw.fade(f, 0, 0.5f))
      .appendCallback([fh, plotH, sown] {
        Node* n = fh.get();
        Node* p = plotH.get();
        if (!n || !p) return;
        // The plant is fully faded out by now, so the jump home, the return from scale 1.3 and the
        // new sprite are not seen.
        n->setParent(p, false);
        n->setLocalScale(1);
        n->setLocalPosition(kPlantHome);
        setSprite(n, sown, true);
      })
      .appendInterval(2.4f)
      .appendCallback([&e, fh, k] {
        Node* n = fh.get();
        if (!n || !n->activeInHierarchy()) return;
        const Vec3 p = n->localPosition();
        engine::Effects::spawn(e, "Particals/carrot", n->parent(), {p.x, p.y - kBurstDrop, p.z});
        if (k == 1) playSound("hua");
      })
      .append(tw.fade(f, 1, 0.1f));
  // Kept so that closeClick can stop it: plant 24 finishes at 5.2 s, while the close button works
  // again from 5 s.
  huaSeqs[static_cast<size_t>(k - 1)] = seq.handle();
}

// Takes the same path as flyPlant, without the burst. Butterfly 1 starts at 0.6 s and is visible
// again at 4.6 s, butterfly 4 at 0.9 s and 4.9 s, so they are back before refresh runs at 5 s.
void HarvestLayer::flyButterfly(int j) {
  Node* b = butterflies_[j - 1].get();
  Node* spot = corners_[j - 1];
  if (!b || b->parent() != spot) return;
  engine::Engine& e = engine();
  engine::TweenManager& tw = e.tweens();
  const Vec3 to{e.random().range(-10.0f, 10.0f), e.random().range(-148.0f, -135.0f), 0};
  const NodeHandle bh = b->handle();
  const NodeHandle windowH = node().handle();
  const NodeHandle spotH = spot->handle();
  const std::string growing = hudieSp[1];
  tw.sequence(b)
      .appendInterval(0.5f + 0.1f * static_cast<float>(j))
      .append(tw.scale(b, 1.3f, 0.2f))
      .appendCallback([bh, windowH] {
        Node* n = bh.get();
        if (Node* w = windowH.get(); n && w) n->setParent(w, true);
      })
      .append(tw.moveLocal(b, to, 0.8f))
      .append(tw.fade(b, 0, 0.5f))
      .appendCallback([bh, spotH, growing] {
        Node* n = bh.get();
        Node* p = spotH.get();
        if (!n || !p) return;
        n->setParent(p, false);
        n->setLocalScale(1);
        n->setLocalPosition(kButterflyHome);
        setSprite(n, growing, true);
      })
      .appendInterval(2.4f)
      .append(tw.fade(b, 1, 0.1f));
}

void HarvestLayer::glow() {
  engine::Engine& e = engine();
  Node* fx = engine::Effects::spawn(e, "Particals/Emissive01", &node(), tudiObject->localPosition());
  if (!fx) return;
  const NodeHandle fxH = fx->handle();
  engine::TweenManager& tw = e.tweens();
  tw.sequence(fx).appendInterval(3).append(tw.scale(fx, 0.0f, 0.3f)).appendCallback([fxH] {
    if (Node* n = fxH.get()) n->destroy();
  });
}

void HarvestLayer::coinFlight() {
  engine::Engine& e = engine();
  engine::TweenManager& tw = e.tweens();
  MainScene* home = ConstValue::main.get();
  Node* bar = home ? home->topBg : nullptr;
  // The balance already holds the whole payment, so the counter starts 2200 below it and ten steps
  // of 220 bring it level. From 1000 coins with the video, 3500 are saved and the counter runs
  // from 1300 to 3500.
  shownCoin_ = DataManager::GetGameData().coin - kHarvestCoins;
  if (home) home->RefreshCoin(shownCoin_);
  landed_ = 0;

  // The coins aim at the counter's coin as it stands once the bar has slid back in.
  Vec3 target = kCounterFallback;
  Node* counter = bar ? bar->childNamed("coin") : nullptr;
  if (counter) {
    // Has to be read before the bar is lifted below, or the coins would aim too high.
    const Vec3 w = counter->worldPosition();
    const engine::Vec2 local = node().worldToLocal({w.x, w.y});
    target = {local.x, local.y, 0};
  }
  if (bar) {
    // Stored only while no bar is held; storing again in mid-flight would take the lifted position
    // and the front index for the bar's own.
    if (!topBar_.get()) {
      topBar_ = bar->handle();
      topBarPos_ = bar->localPosition();
      topBarIndex_ = bar->siblingIndex();
    }
    bar->setAsLastSibling();
    bar->setLocalPosition(topBarPos_ + Vec3{0, kTopBarLift, 0});
    tw.moveLocalY(bar, topBarPos_.y, 0.4f);
  }
  tw.delayedCall(
      2.4f, [] { playSound("flyCoin"); }, &node());

  const NodeHandle counterH = counter ? counter->handle() : NodeHandle();
  for (int i = 0; i < kHarvestFlightCoins; ++i) {
    Node* c = e.templates().instantiate(coinTemplate, &node());
    if (!c) c = e.world().createNode("coin", &node());  // the counter still rises
    c->setLocalPosition(kFieldMiddle);
    c->setLocalScale(1);
    c->setAlpha(0);
    // Coin i appears at 2.4 + 0.1 * i seconds and is done 0.9 s later: the first at 3.3 s, the
    // last at 4.2 s. The bar's rise of 0.4 s then ends at about 4.6 s, before refresh.
    const float t0 = 2.4f + 0.1f * static_cast<float>(i);
    const NodeHandle ch = c->handle();
    tw.sequence(c)
        .insert(t0, tw.fade(c, 1, 0.1f))
        .insert(t0 + 0.1f, tw.jumpLocal(c, target, 150, 1, 0.7f))
        .insert(t0 + 0.1f, tw.scale(c, 1.5f, 0.2f))
        .insert(t0 + 0.4f, tw.scale(c, 1.0f, 0.2f))
        .insert(t0 + 0.8f, tw.fade(c, 0, 0.1f))
        .appendCallback([this, &e, ch, counterH] {
          shownCoin_ += kHarvestFlightStep;
          if (MainScene* m = ConstValue::main.get()) m->RefreshCoin(shownCoin_);
          if (Node* at = counterH.get()) engine::Effects::spawn(e, "Particals/carrot", at, {});
          if (Node* n = ch.get()) n->destroy();
          // The bar goes back after the tenth landing, so a bare node made without the template
          // must run this callback too.
          if (++landed_ == kHarvestFlightCoins) {
            Node* b = topBar_.get();
            if (!b) return;
            engine::TweenManager& t = e.tweens();
            t.sequence(b).append(t.moveLocalY(b, topBarPos_.y + kTopBarLift, 0.4f)).appendCallback([this] {
              restoreTopBar();
            });
          }
        });
  }
}

void HarvestLayer::restoreTopBar() {
  Node* bar = topBar_.get();
  topBar_ = {};
  if (!bar) return;
  bar->setLocalPosition(topBarPos_);
  if (topBarIndex_ >= 0) bar->setSiblingIndex(topBarIndex_);
}

void HarvestLayer::onDestroy() {
  // Gone in the middle of a flight (the scene changed): the bar is put back at once.
  if (Node* bar = topBar_.get()) {
    // The rising sequence belongs to the bar, not to this window, and its last step uses this
    // component, so it must not outlive it.
    engine().tweens().kill(bar);
    restoreTopBar();
  }
}

// While collecting_ was set, Timer updated just the countdown and left the plants alone, so a
// stage passed meanwhile is caught up here.
void HarvestLayer::refresh() {
  Utils::popScale(&collectBtn->node(), 0);
  if (canSpeed) Utils::popScale(&videoBtn2->node(), 0);
  closeBtn->setInteractable(true);
  collecting_ = false;
  // The plants now show the stage the clock says.
  if (const HarvestGrowth g = currentHarvest();
      !g.ready && harvestStage(g.remaining, ConstValue::HARVEST_TIME) != stage_)
    growingLook(g.remaining);
}

void HarvestLayer::hudieFly() {
  for (int j = 1; j <= kCorners; ++j) {
    corners_[j - 1]->setActive(true);
    if (Node* fly = node().find("flyAni" + std::to_string(j))) fly->setActive(false);
  }
}

// --- videos --------------------------------------------------------------------------------------

void HarvestLayer::videoClick() {
  playSound("button");
  // This video adds coins, whatever an earlier one closed early was for.
  goSpeed = false;
  SDKApiToolClass::getInstance().showRewardedAds(this);
  logEvent("video_harvest_click");
}

void HarvestLayer::videoClick222() {
  playSound("button");
  goSpeed = true;
  SDKApiToolClass::getInstance().showRewardedAds(this);
  logEvent("video_harvest_speed_click");
}

// The method is chosen now, so an onCloseCallBack that clears goSpeed during the 0.1 s wait does
// not alter it.
void HarvestLayer::onCompleteCallBack() { invoke(goSpeed ? "DoSpeed" : "freeCoin", 0.1f); }

void HarvestLayer::onCloseCallBack() { goSpeed = false; }

void HarvestLayer::freeCoin() {
  // Makes the same tests as collect, but earlier, so that no success event, sound or coins appear
  // for a payment collect would refuse. Once they pass, collect pays 2200 + 300 = 2500.
  if (closed_ || collecting_ || !currentHarvest().ready) {
    engine::logInfo("garden: an add-coins video ended while there was nothing to collect; nothing is paid");
    return;
  }
  logEvent("video_harvest_success");
  playSound("flyCoin");
  flyVideoCoins(&node(), 6, kVideoCoinsFrom, kFieldMiddle, {});
  collect(kHarvestVideoCoins);
}

void HarvestLayer::DoSpeed() {
  goSpeed = false;
  TimeInfo& info = TimeManger::GetTimeInfo();
  const int today = dayKey();
  if (closed_ || !canSpeed || info.harvestSpeedDay == today || currentHarvest().ready) {
    engine::logInfo("garden: a speed-up video ended while no speed-up was due; nothing changes");
    return;
  }
  logEvent("video_harvest_speed_success");
  videoBtn2->node().setActive(false);
  // A stamp exactly one growing time back makes elapsed equal to growTime, which harvestGrowth
  // counts as ready. The look is not changed here: Timer finds the field ready at its next tick
  // and calls readyLook.
  info.harvestTime = secondStamp() - ConstValue::HARVEST_TIME;
  totalTime = 0;
  canSpeed = false;
  info.harvestSpeedDay = today;
  TimeManger::SetTimeInfo();
}

void HarvestLayer::closeClick() {
  if (closed_ || !closeBtn->interactable()) return;
  // Set before the node is destroyed, so a collect, freeCoin or DoSpeed that still arrives does
  // nothing.
  closed_ = true;
  for (auto& seq : huaSeqs) seq.kill();
  playSound("button");
  node().destroy();
}

}  // namespace tarnvale
