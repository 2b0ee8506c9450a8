/*
 * Runs the shared give-up path behind the buttons that a derived window wires from its awake.
 * Confirming goes through beforeGiveUp, saves the missions, then either goes straight home or
 * opens the lose screen, pays the round and calls afterLoseOpened last. Derived windows add their
 * own steps in these two hooks.
 */
#include "game/results/QuitWindow.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Templates.h"
#include "game/missions/TaskManager.h"
#include "game/results/LoseLayer.h"
#include "game/results/ResultParts.h"
#include "game/services/CloudSdk.h"
#include "game/services/StatsSdk.h"
#include "game/table/ConstValue.h"
#include "game/table/GameControl.h"
#include "uikit/AudioManger.h"
#include "uikit/Utils.h"
#include "uikit/WindowParts.h"

namespace tarnvale {

void QuitWindow::wireButtons(const std::string& buttons) {
  windowButton(*this, buttons + "continueBtn", [this] { continueClick(); });
  windowButton(*this, buttons + "closeBtn", [this] { closeClick(); });
  // The second button offers to play on: it closes the window like the cross does.
  windowButton(*this, buttons + "adsBtn", [this] { closeClick(); });
}

void QuitWindow::continueClick() {
  // The flag is not cleared here, so a double press cannot cut the streak or pay the round twice.
  if (isClick) return;
  isClick = true;
  AudioManger::getInstance().PlaySound("button", 0);
  beforeGiveUp();
  // The round's mission progress counts even though the round is lost.
  TaskManager::SaveTaskList();

  GameControl* round = ConstValue::gameControl.get();
  // A round without a match gets no lose screen and sends no loss event. The null test has to come
  // first because the second half reads the round.
  if (!round || round->totalMatchNum == 0) {
    Utils::jumpOutScene(roundLoadImage(), "MainScene");
    return;
  }
  CloudSdk::CloudEvent("level_lose", "level", round->curLevel);
  StatsSdk::FailLevel(round->curLevel);
  // Created under the round's node, not this window's, so destroying this window leaves the lose
  // screen open.
  engine::Node* screen = engine().templates().instantiate(loseTemplate, &round->node());
  LoseLayer* lose = screen ? screen->getComponent<LoseLayer>() : nullptr;
  if (!lose) {
    engine::logWarn("quit window: \"" + loseTemplate + "\" gave no lose screen; going home");
    // A screen made without a LoseLayer is removed, as nothing could pay the round or lead home
    // from it.
    if (screen) screen->destroy();
    Utils::jumpOutScene(roundLoadImage(), "MainScene");
    return;
  }
  lose->setLoseData(round->starNum, round->totalMatchNum);
  afterLoseOpened();
}

void QuitWindow::closeClick() {
  AudioManger::getInstance().PlaySound("button", 0);
  node().destroy();
}

}  // namespace tarnvale
