/*
 * Lets a template attach the free-play window by name, with nothing to configure: the template's
 * parameters are ignored.
 */
#include "offers/FreeplayPack.h"

#include <nlohmann/json.hpp>

#include "engine/resources/Templates.h"

namespace tarnvale {

void FreeplayPack::registerTemplateType() {
  engine::Templates::registerComponent("FreeplayPack", [](engine::Node& node, const nlohmann::json&, std::string&) {
    return node.addComponent<FreeplayPack>();
  });
}

}  // namespace tarnvale
