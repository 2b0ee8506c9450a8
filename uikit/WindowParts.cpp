/*
 * Looks up the parts of a window by path and hands back something usable even when the template
 * lacks them. The text and button lookups both go through the part lookup, then add the widget if
 * the node has none. The backdrop and clip helpers take a node directly and do nothing on null.
 */
#include "uikit/WindowParts.h"

#include <cstdint>
#include <utility>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace tarnvale {

using engine::Node;

Node* windowPart(engine::Component& owner, const std::string& path) {
  Node& root = owner.node();
  if (Node* n = root.find(path)) return n;
  owner.engine().resources().warnOnce("window:" + root.name() + "/" + path,
                                      "window \"" + root.name() + "\" has no part \"" + path + "\"");
  Node* standIn = owner.world().createNode(path, &root);
  // Hidden, so a text or button added to it later does not show.
  standIn->setActive(false);
  return standIn;
}

engine::Text* windowText(engine::Component& owner, const std::string& path) {
  Node* n = windowPart(owner, path);
  auto* t = n->getComponent<engine::Text>();
  return t ? t : n->addComponent<engine::Text>();
}

engine::Button* windowButton(engine::Component& owner, const std::string& path, std::function<void()> onClick) {
  Node* n = windowPart(owner, path);
  auto* b = n->getComponent<engine::Button>();
  if (!b) b = n->addComponent<engine::Button>();
  // An empty function is skipped, so a caller can fetch the button alone.
  if (onClick) b->addClick(std::move(onClick));
  return b;
}

void fitBackdrop(Node* bg) {
  if (!bg) return;
  const engine::Engine& e = bg->engine();
  const int64_t w = e.screenWidth();
  const int64_t h = e.screenHeight();
  if (w <= 0 || h <= 0) return;
  const float a = e.fitFactor();
  // Only one axis changes: a 1536 x 2048 screen gives 1536 * 1280 = 1966080 against 2048 * 720 =
  // 1474560, so the width is replaced and the height stays.
  engine::Vec2 size = bg->size();
  // Compared in whole numbers so that a canvas-shaped screen keeps the laid-out height.
  if (w * static_cast<int64_t>(engine::kCanvasHeight) > h * static_cast<int64_t>(engine::kCanvasWidth))
    size.x = a * engine::kCanvasWidth;
  else size.y = engine::kCanvasHeight / a;
  bg->setSize(size);
}

void playClip(Node* node, const std::string& clip, bool loop) {
  if (!node) return;
  auto* anim = node->getComponent<engine::Animator>();
  if (!anim) {
    // The key joins node path and clip, so a second clip on the same node gets its own warning.
    node->engine().resources().warnOnce("clip:" + node->path() + ":" + clip,
                                        "\"" + node->path() + "\" has no animator for \"" + clip + "\"");
    return;
  }
  anim->setEnabled(true);
  anim->play(clip, loop);
}

}  // namespace tarnvale
