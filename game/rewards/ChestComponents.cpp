/*
 * Gives the template system one factory for each window name; a factory adds its component to the
 * node being built and returns it. StarReward is the one that reads parameters, and it returns
 * null when a field cannot be read, with the reason left in the error string.
 */
#include "game/rewards/ChestComponents.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/resources/JsonFields.h"
#include "engine/resources/Templates.h"
#include "game/rewards/AdBox.h"
#include "game/rewards/BoxReward.h"
#include "game/rewards/StarReward.h"
#include "game/rewards/WelcomeBack.h"

namespace tarnvale {

void registerChestComponents() {
  using engine::Component;
  using engine::Node;
  using nlohmann::json;
  namespace jf = engine::jsonfields;
  engine::Templates::registerComponent("StarReward", [](Node& node, const json& params, std::string& error) -> Component* {
    // These pictures stand unless the template's fields replace them.
    std::string claim = "ui/results/btn_green";
    std::string video = "ui/results/btn_orange";
    // Evaluation stops at the first failure, so an error from "claimSp" is not overwritten by one
    // from "videoSp".
    if (!jf::optionalString(params, "claimSp", claim, error) || !jf::optionalString(params, "videoSp", video, error))
      return nullptr;
    return node.addComponent<StarReward>(claim, video);
  });
  engine::Templates::registerComponent("BoxReward", [](Node& node, const json&, std::string&) -> Component* {
    return node.addComponent<BoxReward>();
  });
  engine::Templates::registerComponent("WelcomeBack", [](Node& node, const json&, std::string&) -> Component* {
    return node.addComponent<WelcomeBack>();
  });
  // AdBox::registerTemplateType registers the same name with an equal factory; a change to one
  // belongs in the other too.
  engine::Templates::registerComponent("AdBox", [](Node& node, const json&, std::string&) -> Component* {
    return node.addComponent<AdBox>();
  });
}

}  // namespace tarnvale
