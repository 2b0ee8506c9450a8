/*
 * Registers a factory under "RemoveAdPack" that ignores the template's JSON, since the constructor
 * already fixes the offer's name.
 */
#include "offers/RemoveAdPack.h"

#include <nlohmann/json.hpp>

#include "engine/resources/Templates.h"

namespace tarnvale {

void RemoveAdPack::registerTemplateType() {
  engine::Templates::registerComponent("RemoveAdPack", [](engine::Node& node, const nlohmann::json&, std::string&) {
    return node.addComponent<RemoveAdPack>();
  });
}

}  // namespace tarnvale
