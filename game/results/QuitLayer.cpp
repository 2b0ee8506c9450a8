/*
 * Builds the plain give-up window around the shared QuitWindow buttons: awake wires them, pops the
 * parts in and words the message from the current round. Once the lose screen is open,
 * continueClick in QuitWindow calls afterLoseOpened, which shrinks this window and then destroys
 * it. A template may name another lose screen through loseTemplate.
 */
#include "game/results/QuitLayer.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/resources/JsonFields.h"
#include "engine/resources/Templates.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/results/ResultRules.h"
#include "game/table/ConstValue.h"
#include "game/table/GameControl.h"
#include "uikit/Utils.h"
#include "uikit/WindowParts.h"

namespace tarnvale {

void QuitLayer::awake() {
  wireButtons("content/");
  engine::Node* bg = windowPart(*this, "bg");
  fitBackdrop(bg);
  engine::Image* dim = bg->getComponent<engine::Image>();
  // A backdrop without an Image skips this step, and the window still opens.
  if (dim) Utils::popTrans(dim, 0);
  Utils::popScale(windowPart(*this, "content"), 0.1f);
  Utils::popScale(windowPart(*this, "content/continueBtn"), 0.2f);
  Utils::popScale(windowPart(*this, "content/adsBtn"), 0.3f);
  // Worded by what this round really cost and what giving up keeps.
  if (const GameControl* round = ConstValue::gameControl.get())
    windowText(*this, "content/msg")
        ->setText(
            quitMessage(round->paidLife, round->paidCoins, Utils::FormatMoney(round->paidCoins), round->totalMatchNum));
}

void QuitLayer::afterLoseOpened() {
  engine::Node* self = &node();
  const engine::NodeHandle handle = self->handle();
  // Only x and y go to 0. The handle covers the case that the node is destroyed before the half
  // second is over.
  engine().tweens().scale(self, engine::Vec3{0, 0, 1}, 0.5f).onComplete([handle] {
    if (engine::Node* n = handle.get()) n->destroy();
  });
}

void QuitLayer::registerTemplateType() {
  engine::Templates::registerComponent(
      "QuitLayer", [](engine::Node& node, const nlohmann::json& params, std::string& error) -> engine::Component* {
        std::string lose = "Prefabs/loseLayer";
        if (!engine::jsonfields::optionalString(params, "loseTemplate", lose, error)) return nullptr;
        return node.addComponent<QuitLayer>(lose);
      });
}

}  // namespace tarnvale
