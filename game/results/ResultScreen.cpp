#include "game/results/ResultScreen.h"

#include "engine/Engine.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/records/DataManager.h"
#include "game/results/ResultParts.h"
#include "game/services/CloudSdk.h"
#include "game/services/SDKApiToolClass.h"
#include "uikit/AudioManger.h"
#include "uikit/Utils.h"
#include "uikit/WindowParts.h"

namespace tarnvale {
namespace {

// Where the video's coins leave from (the video button) and land (the total's coin).
constexpr engine::Vec3 kCoinsFrom{140, -327, 0};
constexpr engine::Vec3 kCoinsTo{267, -183, 0};

}  // namespace

void ResultScreen::awake() {
  TextMatch = windowText(*this, "bg/matchRow/Text");
  TextStar = windowText(*this, "bg/starRow/Text");
  TextClear = windowText(*this, "bg/clearRow/Text");
  TextTotal = windowText(*this, "bg/totalRow/Text");
  adBtn = windowButton(*this, "bg/adBtn", [this] { adsClick(); });
  claimBtn = windowButton(*this, "bg/claimBtn", {});
  defineMethod("freeCoin", [this] { freeCoin(); });
  defineMethod("moveBtn", [this] { moveBtn(); });
}

void ResultScreen::showAmounts(const RoundAmounts& a) {
  TextMatch->setText(Utils::FormatMoney(a.match));
  TextStar->setText(Utils::FormatMoney(a.star));
  TextClear->setText(Utils::FormatMoney(a.clear));
  TextTotal->setText(Utils::FormatMoney(a.total));
  total = a.total;
  shownTotal_ = a.total;
}

void ResultScreen::adsClick() {
  AudioManger::getInstance().PlaySound("button", 0);
  SDKApiToolClass::getInstance().showRewardedAds(this);
  // Logged whether or not a video turns out to be ready.
  CloudSdk::CloudEvent(videoEvent_ + "_click", "level", DataManager::GetGameData().curlevel);
}

void ResultScreen::onCompleteCallBack() { invoke("freeCoin", 0.1f); }

void ResultScreen::moveBtn() { engine().tweens().moveLocalX(&claimBtn->node(), 0, 0.2f); }

bool ResultScreen::payVideo(int amount, int coins, int step, std::function<void()> afterHidden) {
  // One video per screen: its button is gone once it has paid, and a second reward report
  // for the same screen must not pay twice.
  if (videoPaid_) return false;
  videoPaid_ = true;
  GameData& data = DataManager::GetGameData();
  CloudSdk::CloudEvent(videoEvent_ + "_success", "level", data.curlevel);
  adBtn->setInteractable(false);
  Utils::hideScale(&adBtn->node(), std::move(afterHidden), 0);
  invoke("moveBtn", 0.5f);
  data.coin += amount;
  DataManager::SetGameData();
  AudioManger::getInstance().PlaySound("flyCoin", 0);
  flyVideoCoins(&node(), coins, kCoinsFrom, kCoinsTo, [this, step] {
    shownTotal_ += step;
    TextTotal->setText(Utils::FormatMoney(shownTotal_));
  });
  return true;
}

}  // namespace tarnvale
