/*
 * Settles a won round in one go and then plays the show around it. setWinData() credits coins,
 * level, missions and streak before any animation has run, so leaving early loses nothing. The
 * stars' bursts and the chest run on named timers, and continueClick() schedules the steps that
 * end in the jump home. A rewarded video comes back through onCompleteCallBack() and the base
 * class's timer to freeCoin(), which pays on top. awake() has to run before setWinData(), since it
 * finds the texts and the animator and names the timed methods.
 */
#include "game/results/WinLayer.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Effects.h"
#include "engine/core/Log.h"
#include "engine/resources/JsonFields.h"
#include "engine/resources/Templates.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "game/missions/TaskManager.h"
#include "game/records/DataManager.h"
#include "game/records/TimeManger.h"
#include "game/results/ResultParts.h"
#include "game/table/ConstValue.h"
#include "game/table/GameControl.h"
#include "uikit/AudioManger.h"
#include "uikit/Utils.h"
#include "uikit/WindowParts.h"

namespace tarnvale {

void WinLayer::awake() {
  // Has to come first: it finds `claimBtn`, which the next line uses, and the amount texts.
  ResultScreen::awake();
  claimBtn->addClick([this] { continueClick(); });
  engine::Node* stars = windowPart(*this, "bg/stars");
  animator = stars->getComponent<engine::Animator>();
  // Adding one when the node has none keeps `animator` non-null for setWinData(), continueClick()
  // and freeCoin(); a missing clip is then merely logged.
  if (!animator) animator = stars->addComponent<engine::Animator>();
  windowPart(*this, "bg/box1/Hummer")->setActive(false);
  defineMethod("DelayBroken", [this] { DelayBroken(); });
  defineMethod("winGuang", [this] { winGuang(); });
  defineMethod("jump", [this] { jump(); });
  defineMethod("BoxIdle", [this] { BoxIdle(); });
  defineMethod("playStarLizi", [this] { playStarLizi(); });

  fitBackdrop(windowPart(*this, "bg"));
  AudioManger& audio = AudioManger::getInstance();
  audio.PlaySound("win2", 0.6f);
  engine().tweens().delayedCall(
      1.0f, [] { AudioManger::getInstance().PlaySound("Collect3Stars", 0); }, &node());
}

void WinLayer::setWinData(int star, int matches) {
  GameData& data = DataManager::GetGameData();
  const RoundAmounts a = winAmounts(star, matches, data.curlevel);
  // Stores the raised count, so a win with 0 stars is kept as 1, in line with what is shown and
  // paid.
  ConstValue::starNum = a.stars;
  showAmounts(a);

  // A championship win moves only its own counter; `curlevel`, which the streak test below reads,
  // stays as it is.
  if (ConstValue::isChamption) data.championLevel += 1;
  else data.curlevel += 1;
  // `total` was set by showAmounts() above; before that call it is still 0.
  data.coin += total;
  DataManager::SetGameData();
  if (GameControl* round = ConstValue::gameControl.get()) round->roundCoinsPaid();

  TaskManager::DOTask(7, 0, a.stars);
  TaskManager::DOTask(8, 0, 1);
  if (a.stars == 3) TaskManager::DOTask(9, 0, 1);
  // Covers the round's own coins only; the 300 of a later video are not in it.
  TaskManager::DOTask(10, 0, total);
  TaskManager::SaveTaskList();

  const std::string clip = "star" + std::to_string(a.stars);
  if (animator->hasClip(clip)) animator->play(clip);
  else engine::logWarn("win window: the star display has no clip \"" + clip + "\"");

  invoke("BoxIdle", 2.0f);
  constexpr float kBurstAt[] = {1.5f, 1.8f, 2.0f};
  // Two stars burst at 1.5 s and 1.8 s. The bound of 3 keeps a higher star count inside the table.
  for (int i = 0; i < a.stars && i < 3; ++i) invoke("playStarLizi", kBurstAt[i]);

  // Only a streak that is already running counts the win; none is started here.
  TimeInfo& time = TimeManger::GetTimeInfo();
  // After a normal win `curlevel` is already one higher, so winning level OpenStreakLv itself
  // counts. A count of -1 means no streak and is left alone.
  if (data.curlevel > ConstValue::OpenStreakLv && time.winCount >= 0) {
    time.winCount += 1;
    TimeManger::SetTimeInfo();
  }
}

void WinLayer::playStarLizi() {
  // Each call takes the next place in the list; calls beyond the last place do nothing.
  if (index >= static_cast<int>(kStarBursts.size())) return;
  engine::Effects::spawn(engine(), "Particals/starLizi", &node(), kStarBursts[static_cast<size_t>(index)]);
  ++index;
}

void WinLayer::BoxIdle() { playClip(windowPart(*this, "bg/box1/boxAni"), "animation1", true); }

void WinLayer::continueClick() {
  if (isClick) return;
  isClick = true;
  animator->setEnabled(false);
  // A chest broken before its idle began must stay broken.
  cancelInvoke("BoxIdle");
  engine::Node* hammer = windowPart(*this, "bg/box1/Hummer");
  hammer->setActive(true);
  playClip(hammer, "animation");
  AudioManger::getInstance().PlaySound("winbox", 0);
  // All three delays count from the press: by default the chest breaks at 0.35 s, the effect
  // appears at 0.55 s and the scene changes at 2.2 s. A different `delayTime` shifts only the
  // first.
  invoke("DelayBroken", delayTime);
  invoke("winGuang", 0.55f);
  invoke("jump", 2.2f);
}

void WinLayer::DelayBroken() { playClip(windowPart(*this, "bg/box1/boxAni"), "animation2"); }

void WinLayer::winGuang() { engine().templates().instantiate("Prefabs/winLizi", &node()); }

void WinLayer::jump() { Utils::jumpOutScene(roundLoadImage(), "MainScene"); }

void WinLayer::onCloseCallBack() { engine::logDebug("视频失败 onCloseCallBack"); }

void WinLayer::onCompleteCallBack() {
  engine::logDebug("视频成功 onCompleteCallBack");
  ResultScreen::onCompleteCallBack();
}

void WinLayer::freeCoin() {
  // payVideo() refuses a second payment itself, but this test also keeps a repeated report from
  // switching the star display off.
  if (videoPaid()) return;
  animator->setEnabled(false);
  // Six coins raising the total by 50 each make 300, so the shown total ends on the amount
  // credited; change these numbers together.
  payVideo(kWinVideoCoins, 6, 50, {});
}

void WinLayer::registerTemplateType() {
  engine::Templates::registerComponent(
      "WinLayer", [](engine::Node& node, const nlohmann::json& params, std::string& error) -> engine::Component* {
        float delay = kDefaultDelayTime;
        if (!engine::jsonfields::optionalFloat(params, "delayTime", delay, error)) return nullptr;
        return node.addComponent<WinLayer>(delay);
      });
}

}  // namespace tarnvale
