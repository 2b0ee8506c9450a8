/*
 * Fills the template registry with one factory per component type name. A factory that takes
 * parameters reads them all before it touches the node, and a bad one makes it return null, so no
 * half-configured component is ever added. Parameters that are absent keep the defaults set just
 * before the read. The two quit windows take the same single parameter and share one factory
 * template.
 */
#include "game/results/ResultsComponents.h"

#include <array>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/resources/JsonFields.h"
#include "engine/resources/Templates.h"
#include "game/results/LoseLayer.h"
#include "game/results/QuitLayer.h"
#include "game/results/QuitStreak.h"
#include "game/results/StreakTimer.h"
#include "game/results/WinLayer.h"
#include "game/results/WinStreak.h"
#include "shell/HowTo.h"
#include "shell/RateLayer.h"
#include "shell/SettingCtrl.h"

namespace tarnvale {
namespace {

using engine::Component;
using engine::Node;
using nlohmann::json;
namespace jf = engine::jsonfields;

/// An optional pair of sprite paths ["on", "off"].
bool spritePair(const json& params, const char* key, std::array<std::string, 2>& out, std::string& error) {
  const auto it = params.find(key);
  // An absent key counts as success and leaves `out` untouched, so the caller can tell it from a
  // given pair by the strings it put there.
  if (it == params.end()) return true;
  // The array test has to come first, because indexing a JSON object or string by number throws;
  // the string tests do the same for get<std::string>() below.
  if (!it->is_array() || it->size() != 2 || !(*it)[0].is_string() || !(*it)[1].is_string()) {
    error = std::string("\"") + key + "\": expected two sprite paths";
    return false;
  }
  // Assigned only after both entries passed, so `out` never holds half a pair.
  out = {(*it)[0].get<std::string>(), (*it)[1].get<std::string>()};
  return true;
}

template <class Window>
Component* quitWindow(Node& node, const json& params, std::string& error) {
  // A template without "loseTemplate" ends up with this path, the same as the initializer in
  // QuitWindow; change both together.
  std::string lose = "Prefabs/loseLayer";
  if (!jf::optionalString(params, "loseTemplate", lose, error)) return nullptr;
  return node.addComponent<Window>(lose);
}

}  // namespace

void registerResultsComponents(engine::Templates& templates) {
  templates.registerComponent("WinLayer", [](Node& node, const json& params, std::string& error) -> Component* {
    float delay = WinLayer::kDefaultDelayTime;
    if (!jf::optionalFloat(params, "delayTime", delay, error)) return nullptr;
    return node.addComponent<WinLayer>(delay);
  });
  templates.registerComponent("LoseLayer", [](Node& node, const json&, std::string&) -> Component* {
    return node.addComponent<LoseLayer>();
  });
  templates.registerComponent("QuitLayer", quitWindow<QuitLayer>);
  templates.registerComponent("QuitStreak", quitWindow<QuitStreak>);
  templates.registerComponent("WinStreak", [](Node& node, const json& params, std::string& error) -> Component* {
    // Starts from the defaults and is overwritten entry by entry; a bad entry returns null, so a
    // mix of old and new pictures never reaches a window.
    std::array<std::string, WinStreak::kStages> pictures = WinStreak::defaultItemSps();
    if (const auto it = params.find("itemSps"); it != params.end()) {
      // The list is all or nothing: its size must equal kStages, and the message below names that
      // number in words.
      if (!it->is_array() || it->size() != pictures.size()) {
        error = "\"itemSps\": expected four sprite paths";
        return nullptr;
      }
      for (size_t k = 0; k < pictures.size(); ++k) {
        if (!(*it)[k].is_string()) {
          error = "\"itemSps\": expected four sprite paths";
          return nullptr;
        }
        pictures[k] = (*it)[k].get<std::string>();
      }
    }
    return node.addComponent<WinStreak>(pictures);
  });
  templates.registerComponent("StreakTimer", [](Node& node, const json&, std::string&) -> Component* {
    return node.addComponent<StreakTimer>();
  });
  templates.registerComponent("SettingCtrl", [](Node& node, const json& params, std::string& error) -> Component* {
    bool gaming = false;
    std::string quit;
    std::string gameNode;
    std::array<std::string, 2> music{};
    std::array<std::string, 2> sound{};
    // The reads stop at the first failure, so `error` speaks of the first bad parameter in this
    // order.
    if (!jf::optionalBool(params, "isGaming", gaming, error) || !jf::optionalString(params, "quitTemplate", quit, error) ||
        !jf::optionalString(params, "gameNode", gameNode, error) || !spritePair(params, "musicSprites", music, error) ||
        !spritePair(params, "soundSprites", sound, error))
      return nullptr;
    auto* corner = node.addComponent<SettingCtrl>(gaming, quit, gameNode);
    // Only the first path is tested: a pair whose first path is empty is dropped whole, and the
    // corner keeps the sprites it already has.
    if (!music[0].empty()) corner->musicSprites = music;
    if (!sound[0].empty()) corner->soundSprites = sound;
    return corner;
  });
  templates.registerComponent("RateLayer", [](Node& node, const json&, std::string&) -> Component* {
    return node.addComponent<RateLayer>();
  });
  templates.registerComponent("HowTo", [](Node& node, const json&, std::string&) -> Component* {
    return node.addComponent<HowTo>();
  });
}

}  // namespace tarnvale
