// How window templates name the garden's two components: their template parameters read
// and checked here, in one place for both.

#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/resources/JsonFields.h"
#include "engine/resources/Templates.h"
#include "game/garden/HarvestLayer.h"
#include "game/garden/HarvestTimer.h"

namespace tarnvale {
namespace {

using engine::Component;
using engine::Node;
using nlohmann::json;
namespace jf = engine::jsonfields;

/// A list of sprite paths under `key`, `min` to `max` long.
bool spriteList(const json& params, const char* key, size_t min, size_t max, std::vector<std::string>& out,
                std::string& error) {
  // The list is required: a missing key fails just like a wrong type or length, and both bounds
  // are inclusive.
  const auto it = params.find(key);
  bool ok = it != params.end() && it->is_array() && it->size() >= min && it->size() <= max;
  // The entries are looked at only when the checks above passed, since the iterator may otherwise
  // point at no list. One entry that isn't a string rejects the whole list.
  if (ok)
    for (const auto& p : *it) ok = ok && p.is_string();
  if (!ok) {
    // Equal bounds give "expected 2 sprite paths", different ones "expected 2 to 4 sprite paths".
    error = std::string("\"") + key + "\": expected " + std::to_string(min) +
            (min == max ? "" : " to " + std::to_string(max)) + " sprite paths";
    return false;
  }
  // out is changed only after the whole list has passed, so a failed read leaves it as it was.
  out.clear();
  for (const auto& p : *it) out.push_back(p.get<std::string>());
  return true;
}

bool spritePair(const json& params, const char* key, std::array<std::string, 2>& out, std::string& error) {
  std::vector<std::string> list;
  // Asking for exactly two entries is what makes the two index accesses below valid.
  if (!spriteList(params, key, 2, 2, list, error)) return false;
  out = {list[0], list[1]};
  return true;
}

}  // namespace

void HarvestLayer::registerTemplateType() {
  engine::Templates::registerComponent(
      "HarvestLayer", [](Node& node, const json& params, std::string& error) -> Component* {
        HarvestLayer::Sprites s;
        // The chain stops at the first parameter that fails, so error describes that one and no
        // component is added. The three sprite lists are required, while the coin template may be
        // left out.
        if (!spriteList(params, "seedSp", 2, 4, s.seedSp, error) || !spritePair(params, "hudieSp", s.hudieSp, error) ||
            !spritePair(params, "collectSp", s.collectSp, error) ||
            !jf::optionalString(params, "coinTemplate", s.coinTemplate, error))
          return nullptr;
        return node.addComponent<HarvestLayer>(std::move(s));
      });
}

void HarvestTimer::registerTemplateType() {
  engine::Templates::registerComponent("HarvestTimer",
                                       [](Node& node, const json& params, std::string& error) -> Component* {
                                         std::string growing, ready;
                                         // Both sprites are optional, but a value that is rejected
                                         // still stops the component from being made.
                                         if (!jf::optionalString(params, "tiaoSp1", growing, error) ||
                                             !jf::optionalString(params, "tiaoSp2", ready, error))
                                           return nullptr;
                                         return node.addComponent<HarvestTimer>(growing, ready);
                                       });
}

}  // namespace tarnvale
