/*
 * Pays a given-up round and then plays the way home. setLoseData credits the coins and saves them;
 * retry later starts the chest animation and queues winGuang and jump by name, so awake has to
 * register both under those same strings first. freeCoin runs beside this path and sets isPlayAd,
 * which winGuang reads to decide about the interstitial.
 */
#include "game/results/LoseLayer.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/resources/Templates.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "game/missions/TaskManager.h"
#include "game/records/DataManager.h"
#include "game/results/ResultParts.h"
#include "game/services/SDKApiToolClass.h"
#include "game/table/ConstValue.h"
#include "game/table/GameControl.h"
#include "uikit/AudioManger.h"
#include "uikit/Utils.h"
#include "uikit/WindowParts.h"

namespace tarnvale {

void LoseLayer::awake() {
  ResultScreen::awake();
  claimBtn->addClick([this] { retry(); });
  free = windowPart(*this, "bg/free");
  free->setActive(false);
  windowPart(*this, "bg/box1/Hummer")->setActive(false);
  fitBackdrop(windowPart(*this, "bg"));
  defineMethod("winGuang", [this] { winGuang(); });
  defineMethod("jump", [this] { jump(); });
}

void LoseLayer::setLoseData(int star, int matches) {
  showAmounts(loseAmounts(star, matches));
  // The same total feeds the balance and the mission count, so the two agree. A second call would
  // add the coins again.
  DataManager::GetGameData().coin += total;
  DataManager::SetGameData();
  if (GameControl* round = ConstValue::gameControl.get()) round->roundCoinsPaid();
  TaskManager::DOTask(10, 1, total);
  TaskManager::SaveTaskList();
}

void LoseLayer::retry() {
  if (isClick) return;
  isClick = true;
  AudioManger::getInstance().PlaySound("chest_open", 0);
  engine::Node* hammer = windowPart(*this, "bg/box1/Hummer");
  hammer->setActive(true);
  playClip(hammer, "animation");
  playClip(windowPart(*this, "bg/box1/boxAni"), "broken");
  // The effect and any interstitial come at 0.55 s and the scene change at 2.2 s, which leaves
  // 1.65 s between them.
  invoke("winGuang", 0.55f);
  invoke("jump", 2.2f);
}

void LoseLayer::winGuang() {
  engine().templates().instantiate("Prefabs/winLizi", &node());
  // Level 10 still shows no interstitial, level 11 does.
  if (!isPlayAd && DataManager::GetGameData().curlevel > 10) SDKApiToolClass::getInstance().showInterstitial();
}

void LoseLayer::jump() { Utils::jumpOutScene(roundLoadImage(), "MainScene"); }

void LoseLayer::freeCoin() {
  if (videoPaid()) return;
  isPlayAd = true;
  // The callback holds a handle, not the pointer, because the screen may be gone by the time it
  // runs.
  const engine::NodeHandle freeHandle = free->handle();
  payVideo(kLoseVideoCoins, 5, 40, [freeHandle] {
    if (engine::Node* n = freeHandle.get()) n->setActive(true);
  });
}

void LoseLayer::registerTemplateType() {
  engine::Templates::registerComponent("LoseLayer", [](engine::Node& node, const nlohmann::json&, std::string&) {
    return node.addComponent<LoseLayer>();
  });
}

}  // namespace tarnvale
