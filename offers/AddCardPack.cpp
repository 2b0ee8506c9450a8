/*
 * Lets a template attach the +5 cards window by name; the factory reads no parameters and reports
 * no error.
 */
#include "offers/AddCardPack.h"

#include <nlohmann/json.hpp>

#include "engine/resources/Templates.h"

namespace tarnvale {

void AddCardPack::registerTemplateType() {
  engine::Templates::registerComponent("AddCardPack", [](engine::Node& node, const nlohmann::json&, std::string&) {
    return node.addComponent<AddCardPack>();
  });
}

}  // namespace tarnvale
