/*
 * The lookup goes by name among the root nodes and skips one awaiting destruction, so findOrCreate
 * builds a fresh canvas even while the old one is still listed.
 */
#include "engine/ui/Canvas.h"

#include "engine/Engine.h"

namespace engine {

Node* Canvas::create(World& world) {
  Node* canvas = world.createNode(kCanvasNodeName);
  canvas->setSize({kCanvasWidth, kCanvasHeight});
  return canvas;
}

Node* Canvas::find(const World& world) {
  for (Node* root : world.roots())
    if (root->name() == kCanvasNodeName && !root->destroyPending()) return root;
  return nullptr;
}

Node* Canvas::findOrCreate(World& world) {
  if (Node* canvas = find(world)) return canvas;
  return create(world);
}

}  // namespace engine
