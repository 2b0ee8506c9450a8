/*
 * Adds a WelcomePack to a node when a template asks for it, reading no settings: the constructor
 * names the offer.
 */
#include "offers/WelcomePack.h"

#include <nlohmann/json.hpp>

#include "engine/resources/Templates.h"

namespace tarnvale {

void WelcomePack::registerTemplateType() {
  engine::Templates::registerComponent("WelcomePack", [](engine::Node& node, const nlohmann::json&, std::string&) {
    return node.addComponent<WelcomePack>();
  });
}

}  // namespace tarnvale
