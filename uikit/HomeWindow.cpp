/*
 * Searches a window's tree depth first, a node before its children, using dynamic_cast because
 * HomeWindow is an interface beside the component class.
 */
#include "uikit/HomeWindow.h"

#include "engine/scene/Component.h"

namespace tarnvale {

HomeWindow* findHomeWindow(engine::Node* window) {
  if (!window) return nullptr;
  for (const auto& c : window->components())
    if (auto* w = dynamic_cast<HomeWindow*>(c.get())) return w;
  for (engine::Node* child : window->children())
    if (HomeWindow* w = findHomeWindow(child)) return w;
  return nullptr;
}

}  // namespace tarnvale
