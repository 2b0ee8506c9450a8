/*
 * Makes the luxury offer's window available to templates by name; the factory adds the component
 * and ignores the parameters.
 */
#include "offers/LuxuryPack.h"

#include <nlohmann/json.hpp>

#include "engine/resources/Templates.h"

namespace tarnvale {

void LuxuryPack::registerTemplateType() {
  engine::Templates::registerComponent("LuxuryPack", [](engine::Node& node, const nlohmann::json&, std::string&) {
    return node.addComponent<LuxuryPack>();
  });
}

}  // namespace tarnvale
