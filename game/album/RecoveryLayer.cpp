/*
 * Turns duplicate stickers into stars and full bars of stars into lives. awake() works out the
 * stars from the album and takes the bar from the time record; RecycleClick() then starts a
 * repeating step() that moves one star at a time. Until finish() runs, all progress lives only in
 * this object, and finish() writes bar and album together. running_ and finished_ guard the order:
 * no closing during the run and no second run after it.
 */
#include "game/album/RecoveryLayer.h"

#include <nlohmann/json.hpp>

#include "engine/resources/JsonFields.h"

#include "engine/resources/Templates.h"

#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/album/AlbumRules.h"
#include "game/album/PasterManager.h"
#include "game/album/PasterPage.h"
#include "game/map/MainScene.h"
#include "game/records/TimeManger.h"
#include "game/rewards/MyReward.h"
#include "game/table/ConstValue.h"
#include "uikit/AudioManger.h"
#include "uikit/ScreenFit.h"
#include "uikit/Utils.h"
#include "uikit/WindowParts.h"

namespace tarnvale {
namespace {

void playSound(const char* name) { AudioManger::getInstance().PlaySound(name, 0); }

void setText(engine::Node* n, const std::string& s) {
  if (auto* t = n ? n->getComponent<engine::Text>() : nullptr) t->setText(s);
}

// Does nothing when there is no home screen or no album page on it.
void refreshHomeAlbum() {
  if (MainScene* m = ConstValue::main.get())
    if (PasterPage* page = PasterPage::onHome(*m)) page->Refresh();
}

}  // namespace

void RecoveryLayer::awake() {
  engine::Node* bg = windowPart(*this, "sheet/bg");
  recoveryBtn = windowPart(*this, "sheet/bg/recoveryBtn");
  barText = windowPart(*this, "sheet/bg/bar/Text");
  barImage = windowPart(*this, "sheet/bg/bar/fill");
  starObject = windowPart(*this, "sheet/bg/star");
  windowButton(*this, "sheet/bg/recoveryBtn", [this] { RecycleClick(); });
  windowButton(*this, "sheet/bg/closeBtn", [this] { closeClick(); });
  // The name must be defined before RecycleClick() schedules "Step" by it.
  defineMethod("Step", [this] { step(); });
  // The panel pops by its own scale; the narrow-screen scale goes on the node around it.
  ScreenFit::applyNarrow(windowPart(*this, "sheet"));
  Utils::popScale(bg, 0);
  Utils::popScale(recoveryBtn, 0.2f);

  lvNums = duplicatesByRarity(PasterManager::album());
  for (int r = 1; r <= 5; ++r) {
    const int c = lvNums[static_cast<size_t>(r - 1)];
    engine::Node* add = windowPart(*this, "sheet/bg/addbtn" + std::to_string(r));
    add->setActive(c >= 1);
    if (c >= 1) setText(add->find("Text"), std::to_string(c));
    // Each duplicate is worth its rarity: two of rarity 3 and one of rarity 5 make 2 * 3 + 1 * 5 =
    // 11 stars.
    totalNum += r * c;
  }
  setText(windowPart(*this, "sheet/bg/totalText"), std::to_string(totalNum));
  int bar = TimeManger::GetTimeInfo().recoveryStar;
  if (bar < 0 || bar >= kStarsPerLife) {
    // Play keeps the bar at 0..39; another value can only come from a damaged record.
    engine::logWarn("recycling: the star bar holds " + std::to_string(bar) + " stars; it starts at " +
                    std::to_string(bar < 0 ? 0 : bar % kStarsPerLife));
    // A negative value becomes 0 and one that is too large keeps its remainder, so 45 becomes 5.
    // No lives are given for the part cut off.
    bar = bar < 0 ? 0 : bar % kStarsPerLife;
  }
  starNum = bar;
  showBar();
  windowPart(*this, "sheet/bg/free")->setActive(true);
  setText(windowPart(*this, "sheet/bg/freeText"), "");
  // With no duplicates there is nothing to run, so the button is disabled from the start.
  if (totalNum == 0)
    if (auto* b = recoveryBtn->getComponent<engine::Button>()) b->setInteractable(false);
}

void RecoveryLayer::showBar() {
  setText(barText, std::to_string(starNum) + "/" + std::to_string(kStarsPerLife));
  if (auto* img = barImage->getComponent<engine::Image>())
    img->setFillAmount(static_cast<float>(starNum) / kStarsPerLife);
}

void RecoveryLayer::RecycleClick() {
  if (running_ || finished_ || totalNum <= 0) return;
  running_ = true;
  playSound("button");
  if (auto* b = recoveryBtn->getComponent<engine::Button>()) b->setInteractable(false);
  // The duplicate badges go as soon as the run starts; from here the falling total shows what is
  // left.
  for (int r = 1; r <= 5; ++r) windowPart(*this, "sheet/bg/addbtn" + std::to_string(r))->setActive(false);
  // One star every 0.02 s, so 50 stars take about a second.
  invokeRepeating("Step", 0.1f, 0.02f);
}

// Moves one star from the total to the bar. The bar wraps as it reaches 40 and so stays within
// 0..39 between steps: 35 on the bar plus 11 new stars end as one life and 6 stars.
void RecoveryLayer::step() {
  if (totalNum <= 0) return;
  totalNum -= 1;
  setText(windowPart(*this, "sheet/bg/totalText"), std::to_string(totalNum));
  starNum += 1;
  if (starNum >= kStarsPerLife) {
    starNum -= kStarsPerLife;
    lifeNum += 1;
    setText(windowPart(*this, "sheet/bg/freeText"), "+" + std::to_string(lifeNum));
    engine().tweens().punchScale(windowPart(*this, "sheet/bg/free"), {0.3f, 0.3f, 0}, 0.5f, 5, 1);
  }
  showBar();
  // The last star ends the run within the same step, so no further tick is needed to save it.
  if (totalNum == 0) finish();
}

void RecoveryLayer::finish() {
  cancelInvoke("Step");
  running_ = false;
  finished_ = true;
  TimeInfo& info = TimeManger::GetTimeInfo();
  // The bar is stored without the stars already turned into lives; those are paid out below.
  info.recoveryStar = starNum;
  for (auto& page : PasterManager::album())
    for (Paster& p : page)
      if (p.num > 1) p.num = 1;
  TimeManger::SetTimeInfo();
  PasterManager::SavePasterList();
  // Comes after the duplicates are cut, because the album page recounts from the album and would
  // otherwise still offer them for recycling.
  refreshHomeAlbum();
  // With no life earned there is no reward to show, and the player leaves through the close
  // button.
  if (lifeNum <= 0) return;  // the window stays open
  // The lives are credited in the same step as the duplicates go, so that no moment holds
  // the one without the other; the window closes half a second later.
  MyReward::give({{1, lifeNum}}, {});
  // The call is bound to this window's node, as it uses the window's own members.
  engine().tweens().delayedCall(
      0.5f,
      [this] {
        windowPart(*this, "Panel")->setActive(false);
        if (auto cb = std::move(cb_)) cb();
        node().destroy();
      },
      &node());
}

void RecoveryLayer::closeClick() {
  // Closing while the stars run would drop them: the window waits for the last one.
  if (running_) return;
  playSound("button");
  if (auto cb = std::move(cb_)) cb();
  node().destroy();
}

void RecoveryLayer::registerTemplateType() {
  using engine::Component;
  using engine::Node;
  using nlohmann::json;
  engine::Templates::registerComponent("RecoveryLayer", [](Node& node, const json&, std::string&) -> Component* {
    return node.addComponent<RecoveryLayer>();
  });
}

}  // namespace tarnvale
