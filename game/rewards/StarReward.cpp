/*
 * Runs the star chest window as a small state machine kept in status. awake gathers the parts and
 * setStarBox either schedules an opening or tells how many stars are missing. OpenBox pays, the ok
 * button then collects through showAdReward and offers a video, and a completed video leads
 * through videoClick to a second OpenBox. Each opening is armed by openPending_ and paid 1 s later
 * by the timed step, while closed_ keeps the window from being closed twice.
 */
#include "game/rewards/StarReward.h"

#include "engine/resources/JsonFields.h"

#include "engine/resources/Templates.h"

#include <charconv>
#include <string>

#include "engine/Engine.h"
#include "engine/anim/Effects.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/map/LevelPages.h"
#include "game/map/MainScene.h"
#include "game/records/DataManager.h"
#include "game/records/TimeManger.h"
#include "game/rewards/ChestLook.h"
#include "game/services/CloudSdk.h"
#include "game/services/SDKApiToolClass.h"
#include "game/table/ConstValue.h"
#include "uikit/AudioManger.h"
#include "uikit/ScreenFit.h"
#include "uikit/Utils.h"
#include "uikit/WindowParts.h"

namespace tarnvale {
namespace {

void playSound(const char* name) { AudioManger::getInstance().PlaySound(name, 0); }

/// The stars to open a chest with, as the record holds them. A negative count cannot come
/// from play; it is logged and set to 0 (saved), so the meter and the chest agree again.
int starsOnRecord() {
  GameData& data = DataManager::GetGameData();
  if (data.stars >= 0) return data.stars;
  engine::logWarn("star chest: the record holds " + std::to_string(data.stars) + " stars; they are set to 0");
  // The count is negative here, so a record of -5 adds 5 and comes to 0. The home screen's meter
  // makes the change when there is one; otherwise the record is set directly.
  if (MainScene* m = ConstValue::main.get()) m->addStarChest(-data.stars);
  else data.stars = 0;
  DataManager::SetGameData();
  return 0;
}

}  // namespace

void StarReward::awake() {
  engine::Node* root = windowPart(*this, "sheet");
  for (int i = 0; i < 3; ++i) {
    engine::Node* item = windowPart(*this, "sheet/rewards/item" + std::to_string(i));
    rewards.push_back(item);
    // Resting places are noted before any item moves, in the same order as rewards; jumpItemsOut
    // takes both lists together.
    homes_.push_back(item->localPosition());
    item->setActive(false);
  }
  title = windowPart(*this, "sheet/title");
  detailTxt = windowPart(*this, "sheet/detailTxt");
  okBtn = windowPart(*this, "sheet/okBtn");
  closeBtn = windowPart(*this, "sheet/closeBtn");
  box = windowPart(*this, "sheet/box");
  windowButton(*this, "sheet/okBtn", [this] { closeClick(); });
  windowButton(*this, "sheet/closeBtn", [this] { OnClose(); });
  defineMethod("OpenBox", [this] { OpenBox(); });
  defineMethod("videoClick", [this] { videoClick(); });

  ScreenFit::applyNarrow(root);
  // Stays away until the video offer; before that the ok button is the way on.
  closeBtn->setActive(false);
  openChestWindow(windowPart(*this, "bg"), title, box);
  // Comes after the parts are found and "OpenBox" is defined, since it uses the text, button and
  // chest and may schedule that step by name.
  setStarBox();
  if (!ConstValue::isDebug) windowPart(*this, "sheet/InputField")->setActive(false);
}

// With 23 stars the chest is armed and 3 stars remain after it pays; with 14 the text asks for 6
// more and status stays 0, so the ok button simply closes.
void StarReward::setStarBox() {
  const int s = starsOnRecord();
  if (s >= kStarGoal) {
    detailTxt->setActive(false);
    // Hidden for the second before the chest opens: status is already 1, and a press would collect
    // items that have not come out.
    okBtn->setActive(false);
    dropChest(box);
    openPending_ = true;
    invoke("OpenBox", 1.0f);
    status = 1;
    playSound("chest_land");
    return;
  }
  windowText(*this, "sheet/detailTxt")
      ->setText("Collect " + std::to_string(kStarGoal - s) + " more Stars to open the chest!");
}

void StarReward::showButtonLook(const std::string& sprite, bool video) {
  if (auto* image = okBtn->getComponent<engine::Image>()) {
    image->setSprite(sprite);
    image->setNativeSize();
  }
  // Shows one of the three child looks and hides the other two; "ok", the look for a chest that is
  // not full, is switched off in both cases.
  for (const char* look : {"ok", "claim", "video"})
    if (engine::Node* n = okBtn->childNamed(look)) n->setActive(std::string(look) == (video ? "video" : "claim"));
}

void StarReward::OpenBox() {
  // Runs once per opening that was scheduled: a stray call pays nothing.
  if (!openPending_) return;
  // Cleared before paying, so one scheduled opening cannot pay twice.
  openPending_ = false;
  engine::Node* root = windowPart(*this, "sheet");
  engine::Effects::spawn(engine(), "Particals/particles 1", root, {-2, -155, 0});
  showButtonLook(claimSp, false);
  Utils::popScale(okBtn, 0.8f);

  GameData& data = DataManager::GetGameData();
  data.coin += kCoins;
  data.life += kLives;
  data.tool_add5 += kAdd5;
  MainScene* m = ConstValue::main.get();
  if (m) {
    m->RefreshCoin(data.coin);
    m->RefreshLife(data.life);
  }
  // Status 3 means the video paid for this opening, so no stars are taken; an opening by stars
  // takes 20.
  if (status != 3) {
    if (m) m->addStarChest(-kStarGoal);
    else data.stars -= kStarGoal;  // no meter to redraw without the home screen
  }
  // Saved after both the reward and the star price are applied, so they reach the saved record
  // together.
  DataManager::SetGameData();
  ++openings_;

  playClip(box, "openBox02");
  jumpItemsOut(rewards, homes_);
}

void StarReward::closeClick() {
  // After closing has begun, further presses do nothing. The collect and video steps leave closed_
  // unset because the window stays open through them.
  if (closed_) return;
  playSound("button");
  switch (status) {
    case 1: showAdReward(); break;
    case 2:
      // The window passes itself as the listener; a completed video comes back through
      // onCompleteCallBack.
      SDKApiToolClass::getInstance().showRewardedAds(this);
      CloudSdk::CloudEvent("video_starReward_click", "level", DataManager::GetGameData().curlevel);
      break;
    default:
      if (ConstValue::isDebug) {
        // Marks the window closed itself on both of its paths, so nothing more is done here.
        debugLevelEntry();
        return;
      }
      closed_ = true;
      node().destroy();
      break;
  }
}

void StarReward::OnClose() {
  if (closed_) return;
  closed_ = true;
  playSound("button");
  node().destroy();
}

void StarReward::showAdReward() {
  engine::TweenManager& tw = engine().tweens();
  engine::Node* root = windowPart(*this, "sheet");
  for (size_t i = 0; i < rewards.size(); ++i) {
    engine::Node* item = rewards[i];
    const float at = 0.2f * static_cast<float>(i);
    // Item i bursts at 0.2 * i s and its fade is set 0.2 s later: bursts at 0, 0.2 and 0.4 s,
    // fades at 0.2, 0.4 and 0.6 s.
    Utils::hideTransAll(item, 0.2f + at);
    tw.delayedCall(
        at,
        [this, item, root] {
          playSound("collect");
          engine::Effects::spawn(engine(), "Particals/cardBagLizi", root, item->localPosition());
        },
        &node());
  }
  // Clears the chest's earlier tweens, which would otherwise work against the new scaling.
  stopTweens(box);
  // The chest swells and vanishes in 0.4 s, waits 0.6 s, is reset unseen at 1.0 s and is back at
  // full size at 1.4 s, just when the ok button pops in with its video look.
  tw.sequence(box)
      .append(tw.scale(box, 1.2f, 0.2f))
      .append(tw.scale(box, engine::Vec3{0, 0, 1}, 0.2f))
      .appendInterval(0.6f)
      .appendCallback([this] {
        playClip(box, "staticBox02");
        box->setLocalPosition({0, 0, 0});
        for (engine::Node* item : rewards) {
          // Faded back in for the next opening, and put away until then.
          stopTweens(item);
          item->setAlpha(1);
          for (engine::Node* c : item->children()) c->setAlpha(1);
          item->setActive(false);
        }
      })
      .append(tw.scale(box, 1.2f, 0.2f))
      .append(tw.scale(box, 1.0f, 0.2f));
  stopTweens(okBtn);
  showButtonLook(videoSp, true);
  Utils::popScale(okBtn, 1.4f);
  Utils::popScale(closeBtn, 1.6f);
  status = 2;
}

// Nothing changes when the ad reports its closing: status stays 2, so the video can still be asked
// for.
void StarReward::onCloseCallBack() {}

// Only schedules the step; whether the reward counts is decided when videoClick runs and checks
// status.
void StarReward::onCompleteCallBack() { invoke("videoClick", 0.1f); }

void StarReward::videoClick() {
  // One video opening per window: a second reward report for it pays nothing.
  if (status != 2) {
    engine::logWarn("star chest: a video reward came while the chest is not offering one; nothing is paid");
    return;
  }
  CloudSdk::CloudEvent("video_starReward_success", "level", DataManager::GetGameData().curlevel);
  detailTxt->setActive(false);
  // Stops pop-ins still under way before both buttons are hidden for the second opening.
  stopTweens(okBtn);
  stopTweens(closeBtn);
  okBtn->setActive(false);
  closeBtn->setActive(false);
  dropChest(box);
  openPending_ = true;
  invoke("OpenBox", 1.0f);
  // Set before the timed OpenBox runs, which reads it to spare the stars, and it also makes a
  // second video report fail the check above.
  status = 3;
  playSound("chest_land");
}

void StarReward::debugLevelEntry() {
  const std::string entry = windowText(*this, "sheet/InputField/Text")->text();
  int level = 0;
  const auto [end, ec] = std::from_chars(entry.data(), entry.data() + entry.size(), level);
  // The whole text must be a number of at least 1: "12" passes, while "12a" stops before its end
  // and "0" is too small.
  if (ec != std::errc() || end != entry.data() + entry.size() || level < 1) {
    // Anything but a level number closes the window as the button does without the entry.
    engine::logInfo("star chest: the level entry \"" + entry + "\" is no level number; the window closes");
    closed_ = true;
    node().destroy();
    return;
  }
  closed_ = true;
  DataManager::GetGameData().curlevel = level;
  // Moves on while the page's last level is at or below the entered one, so a level equal to that
  // bound belongs to the next page. Levels beyond the table stay on the final page.
  int page = 0;
  while (page + 1 < static_cast<int>(kMapPages.size()) && kMapPages[static_cast<size_t>(page)].last <= level) ++page;
  // Level and page are both set before the scene load, so the new home screen can find them in
  // place.
  TimeManger::GetTimeInfo().mapIndex = page;
  engine().scenes().load("MainScene");
}

void StarReward::registerTemplateType() {
  engine::Templates::registerComponent(
      "StarReward", [](engine::Node& node, const nlohmann::json& params, std::string& error) -> engine::Component* {
        // Default pictures for a template that does not name its own; a field that cannot be read
        // makes the creation fail with the error text.
        std::string claim = "ui/results/btn_green";
        std::string video = "ui/results/btn_orange";
        if (!engine::jsonfields::optionalString(params, "claimSp", claim, error) ||
            !engine::jsonfields::optionalString(params, "videoSp", video, error))
          return nullptr;
        return node.addComponent<StarReward>(claim, video);
      });
}

}  // namespace tarnvale
