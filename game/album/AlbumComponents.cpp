/*
 * Binds the album's component names in templates to factories that attach the matching component
 * to a node. Two factories first read optional asset paths from the template's parameters, falling
 * back to built-in ones; the other three take no parameters.
 */
#include "game/album/AlbumComponents.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/resources/JsonFields.h"
#include "engine/resources/Templates.h"
#include "game/album/PasterLayer.h"
#include "game/album/PasterPage.h"
#include "game/album/PasterReward.h"
#include "game/album/RecoveryLayer.h"
#include "game/album/StartPasterPack.h"

namespace tarnvale {

void registerAlbumComponents() {
  using engine::Component;
  using engine::Node;
  using nlohmann::json;
  namespace jf = engine::jsonfields;
  // The name string is what template files refer to, so changing it breaks templates that use it.
  engine::Templates::registerComponent("PasterPage", [](Node& node, const json& params, std::string& error) -> Component* {
    std::string layer = "Prefabs/pasterLayer";
    std::string done = "paster/complete_done";
    // Both fields are read before the component is added, so a bad parameter returns null with the
    // reason in error and leaves the node without a half-configured page. An absent field keeps
    // the default set above.
    if (!jf::optionalString(params, "pasterLayer", layer, error) || !jf::optionalString(params, "completeSp2", done, error))
      return nullptr;
    auto* page = node.addComponent<PasterPage>();
    page->pasterLayer = layer;
    page->completeSp2 = done;
    return page;
  });
  engine::Templates::registerComponent("PasterLayer", [](Node& node, const json& params, std::string& error) -> Component* {
    std::string box = "Prefabs/boxReward";
    std::string opened = "paster/box_open";
    if (!jf::optionalString(params, "boxReward", box, error) || !jf::optionalString(params, "boxSp2", opened, error))
      return nullptr;
    auto* layer = node.addComponent<PasterLayer>();
    layer->boxReward = box;
    layer->boxSp2 = opened;
    return layer;
  });
  // Parameters are ignored here, so nothing in them can make this factory fail.
  engine::Templates::registerComponent("PasterReward", [](Node& node, const json&, std::string&) -> Component* {
    return node.addComponent<PasterReward>();
  });
  engine::Templates::registerComponent("StartPasterPack", [](Node& node, const json&, std::string&) -> Component* {
    return node.addComponent<StartPasterPack>();
  });
  engine::Templates::registerComponent("RecoveryLayer", [](Node& node, const json&, std::string&) -> Component* {
    return node.addComponent<RecoveryLayer>();
  });
}

}  // namespace tarnvale
