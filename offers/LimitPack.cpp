/*
 * Registers the limited offer's window under its class name, taking no settings from the template
 * that asks for it.
 */
#include "offers/LimitPack.h"

#include <nlohmann/json.hpp>

#include "engine/resources/Templates.h"

namespace tarnvale {

void LimitPack::registerTemplateType() {
  engine::Templates::registerComponent("LimitPack", [](engine::Node& node, const nlohmann::json&, std::string&) {
    return node.addComponent<LimitPack>();
  });
}

}  // namespace tarnvale
