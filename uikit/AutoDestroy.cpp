/*
 * Binds the node's destruction to a named method in awake, so that start can schedule it by that
 * name once the lifetime is known.
 */
#include "uikit/AutoDestroy.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/resources/JsonFields.h"
#include "engine/resources/Templates.h"

namespace tarnvale {

void AutoDestroy::awake() {
  defineMethod("DestroySelf", [this] { node().destroy(); });
}

void AutoDestroy::start() {
  // With the default of -1 nothing is scheduled and the node stays.
  if (time > 0) invoke("DestroySelf", time);
}

void AutoDestroy::registerTemplateType() {
  engine::Templates::registerComponent(
      "AutoDestroy", [](engine::Node& node, const nlohmann::json& params, std::string& error) -> engine::Component* {
        float seconds = -1;
        if (!engine::jsonfields::optionalFloat(params, "time", seconds, error)) return nullptr;
        return node.addComponent<AutoDestroy>(seconds);
      });
}

}  // namespace tarnvale
