/*
 * Ties the template name "WildcardPack" to a factory that takes no settings; the offer name comes
 * from the constructor.
 */
#include "offers/WildcardPack.h"

#include <nlohmann/json.hpp>

#include "engine/resources/Templates.h"

namespace tarnvale {

void WildcardPack::registerTemplateType() {
  engine::Templates::registerComponent("WildcardPack", [](engine::Node& node, const nlohmann::json&, std::string&) {
    return node.addComponent<WildcardPack>();
  });
}

}  // namespace tarnvale
