/*
 * Draws the streak's bar, dots and reward list, and can play the newest win as an animation.
 * awake() finds the parts and writes the row texts; start() then draws everything through
 * InitUi(). A caller that wants the animation must call SetMove() before start(), because InitUi()
 * reads `isMove` just once. In that case it draws one step fewer at once and leaves the last to
 * animateStep(), which goes on through lightStep() to lightReward(). CloseClick() destroys the
 * window and then runs the caller's follow-up.
 */
#include "game/results/WinStreak.h"

#include <algorithm>
#include <utility>

#include "engine/Engine.h"
#include "engine/anim/Effects.h"
#include "engine/core/Log.h"
#include "engine/resources/Templates.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/records/TimeManger.h"
#include "game/table/TableRules.h"
#include "uikit/AudioManger.h"
#include "uikit/ScreenFit.h"
#include "uikit/Utils.h"
#include "uikit/WindowParts.h"

namespace tarnvale {
namespace {

// In a move the bar waits until 1.0 s and is full to the new step at 1.5 s; if that step is a
// stage, the list arrives and the reward lights at 2.0 s.
constexpr float kStepDelay = 1.0f;
constexpr float kFillTime = 0.5f;
constexpr float kListMoveTime = 0.5f;

void setSprite(engine::Node* n, const std::string& sprite) {
  if (!n) return;
  auto* image = n->getComponent<engine::Image>();
  if (!image) image = n->addComponent<engine::Image>();
  image->setSprite(sprite);
}

// Only exactly 1 takes the singular, so 0 reads "0 wins".
std::string plural(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

/// What a round starts with from `wins` on, from the round's own bonus table.
std::string bonusText(int wins) {
  const StreakBonus b = streakBonusFor(wins);
  std::string text = "+" + plural(b.stockCards, "stock card", "stock cards");
  // The second line appears only when cards are cleared: 2 stock cards and 1 board card give "+2
  // stock cards", then "1 board card cleared".
  if (b.removeCards > 0) text += "\n" + plural(b.removeCards, "board card", "board cards") + " cleared";
  return text;
}

}  // namespace

const std::array<std::string, WinStreak::kStages>& WinStreak::defaultItemSps() {
  // Built once on the first call and kept until the program ends, so the returned reference stays
  // valid. The order is that of the stages.
  static const std::array<std::string, kStages> sps{"ui/streak/reached_0", "ui/streak/reached_1", "ui/streak/reached_2",
                                                    "ui/streak/reached_3"};
  return sps;
}

int WinStreak::stageAt(int c) {
  // Looks for an exact match, not for the last stage passed: a count between two stages gives -1,
  // and callers must test for that.
  for (int k = 0; k < kStages; ++k)
    if (kStageWins[static_cast<size_t>(k)] == c) return k;
  return -1;
}

void WinStreak::awake() {
  // Dots count from 0 and steps from 1, so step c lights dot c - 1.
  for (int k = 0; k < kSteps; ++k) dots[static_cast<size_t>(k)] = windowPart(*this, "bg/bar/dot" + std::to_string(k));
  rewardList_ = windowPart(*this, "bg/rewards/list");
  // The list's view only clips it: the list stands where the stage reached puts it.
  if (auto* view = windowPart(*this, "bg/rewards")->getComponent<engine::ScrollView>()) view->setFrozen(true);
  for (int k = 0; k < kStages; ++k) {
    const std::string row = "bg/rewards/list/row" + std::to_string(k);
    // The index k ties together a row, its reward item, kStageWins, kStageY and `itemSps`; a
    // change to the order of one has to be made in all.
    rewards[static_cast<size_t>(k)] = windowPart(*this, row + "/item");
    const int wins = kStageWins[static_cast<size_t>(k)];
    windowText(*this, row + "/title")->setText(plural(wins, "win", "wins"));
    windowText(*this, row + "/label")->setText(bonusText(wins));
  }
  engine::Node* bar = windowPart(*this, "bg/bar/fill");
  barImage = bar->getComponent<engine::Image>();
  // InitUi() and animateStep() use `barImage` without a test, so one is added when the node has
  // none.
  if (!barImage) barImage = bar->addComponent<engine::Image>();
  windowButton(*this, "bg/goBtn", [this] { GoClick(); });
  windowButton(*this, "bg/closeBtn", [this] { CloseClick(); });
}

void WinStreak::start() {
  ScreenFit::applyNarrow(&node());
  Utils::popScale(windowPart(*this, "bg"), 0);
  InitUi();
}

void WinStreak::SetMove(std::function<void()> cb) {
  // An empty callback is fine: the step is still animated, and CloseClick() tests the callback
  // before it calls it.
  callBack = std::move(cb);
  isMove = true;
}

void WinStreak::InitUi() {
  const int count = TimeManger::GetTimeInfo().winCount;
  if (count > kSteps)
    engine::logInfo("win streak window: " + std::to_string(count) + " wins show as " + std::to_string(kSteps));
  else if (count < -1)
    engine::logWarn("win streak window: the count " + std::to_string(count) + " is not a count; the bar shows none");
  // Only the window's copy is capped; the saved count stays. The cap comes before the subtraction,
  // so with a move a longer streak replays the last step instead of showing a full bar.
  winCount = std::min(count, kSteps);
  // With 5 saved wins, 4 steps are drawn at once and animateStep(5) adds the fifth.
  if (isMove) winCount -= 1;
  // Counts below zero (no streak, or the newest step is the first) draw an empty bar.
  const int drawn = std::clamp(winCount, 0, kSteps);
  // Without the cast this would be an integer division, giving 0 for every step but the last.
  barImage->setFillAmount(static_cast<float>(drawn) / kSteps);
  float listY = rewardList_->localPosition().y;
  // Runs upwards, so the highest stage reached is the last to set `listY`.
  for (int c = 1; c <= drawn; ++c) {
    lightStep(c, true);
    // From 3 wins on the list stands at the stage reached; below that where the window has it.
    if (const int stage = stageAt(c); c >= 3 && stage >= 0) listY = kStageY[static_cast<size_t>(stage)];
  }
  engine::Vec3 at = rewardList_->localPosition();
  at.y = listY;
  rewardList_->setLocalPosition(at);
  // Uses `winCount`, not the clamped `drawn`: a saved count of 0 gives -1 and so step 0, which
  // lights nothing, where `drawn` would wrongly light step 1.
  if (isMove) animateStep(winCount + 1);
}

void WinStreak::animateStep(int c) {
  engine::TweenManager& tw = engine().tweens();
  const float fill = static_cast<float>(std::clamp(c, 0, kSteps)) / kSteps;
  // The window can be closed while the sequence is still waiting or filling, so the callback goes
  // through a reference that it tests first.
  engine::ComponentRef<WinStreak> self(this);
  tw.sequence(&node())
      .appendInterval(kStepDelay)
      .append(tw.fillAmount(&barImage->node(), fill, kFillTime))
      .appendCallback([self, c] {
        WinStreak* w = self.get();
        // Step 0 or below has no dot; without this return, c - 1 would turn into a huge index.
        if (!w || c <= 0) return;
        const size_t dot = static_cast<size_t>(std::min(c, kSteps) - 1);
        engine::Effects::spawn(w->engine(), "Particals/glow1", w->dots[dot]);
        AudioManger::getInstance().PlaySound("streaks1", 0);
        w->lightStep(std::min(c, kSteps), false);
      });
}

void WinStreak::lightStep(int c, bool atOnce) {
  // Expects c from 1 to kSteps; the callers clamp it beforehand.
  engine::Node* dot = dots[static_cast<size_t>(c - 1)];
  dot->setActive(true);
  const int stage = stageAt(c);
  // A step between two stages only gets its dot switched on; picture, reward and list stay as they
  // are.
  if (stage < 0) return;
  setSprite(dot, itemSps[static_cast<size_t>(stage)]);
  // Sets no list position, because InitUi() places the list once after its loop.
  if (atOnce) {
    setSprite(rewards[static_cast<size_t>(stage)], itemSps[static_cast<size_t>(stage)]);
    return;
  }
  // Animated: the list comes down to the stage first, and the reward lights on arrival.
  engine::ComponentRef<WinStreak> self(this);
  engine()
      .tweens()
      .moveLocalY(rewardList_, kStageY[static_cast<size_t>(stage)], kListMoveTime)
      .onComplete([self, stage] {
        if (WinStreak* w = self.get()) w->lightReward(stage);
      });
}

void WinStreak::lightReward(int stage) {
  engine::Node* item = rewards[static_cast<size_t>(stage)];
  engine::Effects::spawn(engine(), "Particals/glow1", item);
  setSprite(item, itemSps[static_cast<size_t>(stage)]);
}

void WinStreak::GoClick() { CloseClick(); }

void WinStreak::CloseClick() {
  // The caller's sequence must go on exactly once, however often the buttons are pressed.
  if (closed_) return;
  // Set before anything else runs, so a second press, or a call back into this method, stops at
  // the test above.
  closed_ = true;
  AudioManger::getInstance().PlaySound("button", 0);
  // The callback is moved to a local because destroying the node can take this component with it;
  // after that line no member may be touched.
  std::function<void()> cb = std::move(callBack);
  callBack = {};
  node().destroy();
  // Runs last, so the follow-up starts with this window already given up.
  if (cb) cb();
}

void WinStreak::registerTemplateType() {
  engine::Templates::registerComponent(
      "WinStreak", [](engine::Node& node, const nlohmann::json& params, std::string& error) -> engine::Component* {
        // Applies the same defaults and checks as the "WinStreak" entry in
        // registerResultsComponents(); keep the two alike.
        std::array<std::string, kStages> pictures = defaultItemSps();
        if (const auto it = params.find("itemSps"); it != params.end()) {
          if (!it->is_array() || it->size() != pictures.size()) {
            error = "\"itemSps\": expected four sprite paths";
            return nullptr;
          }
          for (size_t k = 0; k < pictures.size(); ++k) {
            // Tested before get<std::string>(), which throws on an entry that is not a string.
            if (!(*it)[k].is_string()) {
              error = "\"itemSps\": expected four sprite paths";
              return nullptr;
            }
            pictures[k] = (*it)[k].get<std::string>();
          }
        }
        return node.addComponent<WinStreak>(pictures);
      });
}

}  // namespace tarnvale
