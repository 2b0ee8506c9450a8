/*
 * Runs a small home screen: awake finds the nodes and wires the button, start fills the labels
 * from the player's record, and a tap pays for a round and fades into it. Awake has to come first,
 * because start and the two refresh methods use the node pointers it stores. A label the layout
 * lacks is logged once and then skipped.
 */
#include "shell/MainSceneStub.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/records/DataManager.h"
#include "game/table/ConstValue.h"
#include "game/table/GameConfig.h"
#include "shell/AudioManger.h"
#include "shell/ScreenFit.h"
#include "shell/Utils.h"

namespace tarnvale {
namespace {

void setText(engine::Node* n, const std::string& text) {
  if (!n) return;
  if (auto* t = n->getComponent<engine::Text>()) t->setText(text);
}

}  // namespace

engine::Node* MainSceneStub::need(const char* path) {
  engine::Node* n = node().find(path);
  if (!n) engine::logWarn(std::string("MainScene: the layout has no \"") + path + "\"");
  return n;
}

void MainSceneStub::awake() {
  // Drops the global link to the round's controller, since no round is being played on this
  // screen.
  ConstValue::gameControl = {};
  startBtn = need("page/startBtn");
  lvText = need("page/lvText");
  coinText = need("topBg/coin/Text");
  loadImage = need("loadImage");
  ScreenFit::applyNarrow(node().find("page"));
  ScreenFit::applyNarrow(node().find("topBg"));
  if (startBtn) {
    auto* button = startBtn->getComponent<engine::Button>();
    // The layout may hold a plain node here; it is given a button so that it can be tapped.
    if (!button) button = startBtn->addComponent<engine::Button>();
    button->addClick([this] { onStartClick(); });
  }
  Utils::jumpInScene(loadImage);
}

void MainSceneStub::start() {
  // Read once per visit, so the price shown and the price charged come from the same level.
  curLevel_ = DataManager::GetGameData().curlevel;
  setText(lvText, "Level " + std::to_string(curLevel_));
  RefreshCoin();
  RefreshLife();
}

void MainSceneStub::RefreshCoin() { setText(coinText, Utils::FormatMoney(DataManager::GetGameData().coin)); }

void MainSceneStub::RefreshLife() {
  if (!startBtn) return;
  const int life = DataManager::GetGameData().life;
  engine::Node* costNode = startBtn->find("costNode");
  engine::Node* lifeNode = startBtn->find("lifeNode");
  // One of the two shows at a time: with 0 lives the coin price, with 3 lives the number 3.
  if (costNode) costNode->setActive(life <= 0);
  if (lifeNode) lifeNode->setActive(life > 0);
  if (life <= 0)
    setText(startBtn->find("costNode/cost"), std::to_string(GameConfig::getCostByLv(curLevel_)));
  else
    setText(startBtn->find("lifeNode/cost"), std::to_string(life));
}

void MainSceneStub::onStartClick() {
  // A second tap during the fade must not pay for the round twice.
  if (leaving_) return;
  AudioManger::getInstance().PlaySound("button", 0);
  GameData& data = DataManager::GetGameData();
  if (data.life <= 0) {
    const int cost = GameConfig::getCostByLv(curLevel_);
    // At a price of 100, a player with 99 coins stops here with nothing changed, while 100 coins
    // pay and leave 0.
    if (data.coin < cost) return;
    data.coin -= cost;
    // Both amounts are set on either path, so one left from an earlier round does not stand beside
    // the new one.
    ConstValue::startSpentCoin = cost;
    ConstValue::startSpentLife = 0;
    RefreshCoin();
  } else {
    data.life -= 1;
    ConstValue::startSpentLife = 1;
    ConstValue::startSpentCoin = 0;
    RefreshLife();
  }
  DataManager::SetGameData();
  leaving_ = true;
  Utils::jumpOutScene(loadImage, "GameScene");
}

void MainSceneStub::registerTemplateType() {
  engine::Templates::registerComponent("MainSceneStub", [](engine::Node& node, const nlohmann::json&, std::string&) {
    return node.addComponent<MainSceneStub>();
  });
}

}  // namespace tarnvale
