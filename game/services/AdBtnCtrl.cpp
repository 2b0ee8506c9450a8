/*
 * Keeps a rewarded-video button's pulse and art in step with the once-a-day bonus. Each frame
 * update detects whether the button has just reappeared and, if so, has onShown recompute the
 * shared flag ConstValue::freePasterWatch. While the bonus look is up, isChange stays set, and
 * update swaps in the plain art once that flag turns false.
 */
#include "game/services/AdBtnCtrl.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/resources/Templates.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "game/records/DataManager.h"
#include "game/records/TimeKeys.h"
#include "game/records/TimeManger.h"
#include "game/table/ConstValue.h"

namespace tarnvale {

// The bonus look is offered only to players past the first levels.
constexpr int kBonusFromLevel = 13;

void AdBtnCtrl::registerTemplateType() {
  engine::Templates::registerComponent(
      "AdBtnCtrl", [](engine::Node& node, const nlohmann::json& params, std::string& error) -> engine::Component* {
        const auto sp = params.find("adSp2");
        const auto dong = params.find("isDong");
        // Both parameters are optional, but a wrong type fails before the component is added, so
        // the node is left untouched.
        if ((sp != params.end() && !sp->is_string()) || (dong != params.end() && !dong->is_boolean())) {
          error = "AdBtnCtrl: \"adSp2\" must be a sprite path and \"isDong\" true or false";
          return nullptr;
        }
        auto* c = node.addComponent<AdBtnCtrl>();
        if (sp != params.end()) c->adSp2 = sp->get<std::string>();
        if (dong != params.end()) c->isDong = dong->get<bool>();
        return c;
      });
}

void AdBtnCtrl::update(float) {
  // Components are not updated while hidden, so a gap in the frames means the button has
  // just been shown (again).
  const uint64_t frame = engine().frameCount();
  // If the last update was at frame 100, frame 101 is a continuation, while frame 160 counts as a
  // new showing.
  if (!seen_ || frame > lastFrame_ + 1) onShown();
  seen_ = true;
  lastFrame_ = frame;
  if (isChange && !ConstValue::freePasterWatch) {
    showPlain();
    isChange = false;
  }
}

void AdBtnCtrl::onShown() {
  // The endless pulse outlives a showing, so the active check stops a second one from stacking on
  // it. One round lasts 0.2 + 0.6 + 0.6 = 1.4 seconds.
  if (isDong && !pulse_.isActive()) {
    engine::TweenManager& tw = engine().tweens();
    engine::Node* n = &node();
    pulse_ = tw.sequence(n)
                 .appendInterval(0.2f)
                 .append(tw.scale(n, 1.05f, 0.6f))
                 .append(tw.scale(n, 1.0f, 0.6f))
                 .setLoops(-1)
                 .handle();
  }
  ConstValue::freePasterWatch = TimeManger::GetTimeInfo().adsDay != dayKey();
  if (ConstValue::freePasterWatch) isChange = true;
  // Leaves isChange set, so update still has the switch to make.
  if (DataManager::GetGameData().curlevel >= kBonusFromLevel && ConstValue::freePasterWatch) return;
  showPlain();
  isChange = false;
}

void AdBtnCtrl::showPlain() {
  if (adSp2.empty()) return;
  if (auto* img = node().getComponent<engine::Image>()) img->setSprite(adSp2);
}

}  // namespace tarnvale
