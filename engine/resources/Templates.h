// Window and prefab templates: JSON files under assets/ ("Prefabs/reward" is
// assets/Prefabs/reward.json) describing a node tree with its widgets, instantiated by
// resource path. Game code registers its own component types by name so that a window
// template can carry its controller. The format is in engine/resources/TEMPLATES.md.
// Depends on Resources (files, logging once) and the widget and animation components.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/Node.h"

namespace engine {

class Engine;
class Component;

/// Adds a component described by `params` (the component's JSON object, "type" included)
/// to `node` and returns it; null when the params are unusable (say why in `error`).
/// Runs after the whole tree of the template exists, so paths to other nodes resolve.
using ComponentFactory = std::function<Component*(Node& node, const nlohmann::json& params, std::string& error)>;

class Templates {
 public:
  explicit Templates(Engine& engine);
  ~Templates();

  /// Registers a component type for every template of the process ("WinLayer"). A later
  /// registration of the same name replaces the earlier one.
  static void registerComponent(const std::string& type, ComponentFactory factory);
  static bool hasComponentType(const std::string& type);

  /// A new copy of the template at `path` under `parent` (null: a new root), appended as
  /// the last child. Null when the template is missing (logged once) or malformed (logged
  /// with the file and the problem); a malformed template creates no node at all.
  Node* instantiate(const std::string& path, Node* parent);
  /// The same from a description in memory; `source` names it in messages.
  Node* instantiateDescription(const nlohmann::json& description, Node* parent, const std::string& source = "<inline>");

  /// A copy of a live node and its subtree (a hidden item template kept in a window):
  /// node fields, engine widgets, animators, particle emitters and the game components
  /// that came from a template. Components added in code otherwise are not copied.
  Node* clone(const Node& source, Node* parent);
  /// A live node and its subtree written in the template format.
  nlohmann::json describe(const Node& node) const;

 private:
  struct Parsed;
  Engine& engine_;
  /// Templates read once, by path: a round opens the same windows and cards again and again.
  std::map<std::string, std::unique_ptr<Parsed>> parsed_;
};

}  // namespace engine
