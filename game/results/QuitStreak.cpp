/*
 * Warns about the win streak and cuts it on giving up. Both awake and beforeGiveUp apply
 * streakAfterQuit to the winCount of the shared TimeInfo, so the number promised in the text
 * follows the same rule as the one stored. The base class's continueClick calls beforeGiveUp
 * before it looks at the round.
 */
#include "game/results/QuitStreak.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/resources/JsonFields.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Text.h"
#include "game/records/TimeManger.h"
#include "game/results/ResultRules.h"
#include "uikit/ScreenFit.h"
#include "uikit/Utils.h"
#include "uikit/WindowParts.h"

namespace tarnvale {

void QuitStreak::awake() {
  wireButtons("bg/");
  ScreenFit::applyNarrow(&node());
  const int wins = TimeManger::GetTimeInfo().winCount;
  windowText(*this, "bg/countText")
      ->setText("Win streak: " + std::to_string(wins) + (wins == 1 ? " win" : " wins") + "\nGive up and it drops to " +
                std::to_string(streakAfterQuit(wins)) + ".");
  Utils::popScale(windowPart(*this, "bg"), 0);
  Utils::popScale(windowPart(*this, "bg/adsBtn"), 0.1f);
  Utils::popScale(windowPart(*this, "bg/continueBtn"), 0.2f);
}

// Runs ahead of the choice between lose screen and going home, so the streak drops even when the
// round had no matches.
void QuitStreak::beforeGiveUp() {
  TimeInfo& time = TimeManger::GetTimeInfo();
  time.winCount = streakAfterQuit(time.winCount);
  TimeManger::SetTimeInfo();
}

void QuitStreak::registerTemplateType() {
  engine::Templates::registerComponent(
      "QuitStreak", [](engine::Node& node, const nlohmann::json& params, std::string& error) -> engine::Component* {
        std::string lose = "Prefabs/loseLayer";
        // A false result leaves the node without this component; `error` is passed along for the
        // reason.
        if (!engine::jsonfields::optionalString(params, "loseTemplate", lose, error)) return nullptr;
        return node.addComponent<QuitStreak>(lose);
      });
}

}  // namespace tarnvale
