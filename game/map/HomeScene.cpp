/*
 * Creates the home screen from its template under the canvas.
 */
#include "game/map/HomeScene.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Canvas.h"
#include "uikit/SceneMusic.h"

namespace tarnvale {

engine::Node* buildMainScene(engine::Engine& engine) {
  engine::Node* canvas = engine::Canvas::findOrCreate(engine.world());
  engine::Node* root = engine.templates().instantiate("Scenes/HomeScene", canvas);
  if (!root) {
    engine::logError("home screen: its layout \"Scenes/HomeScene\" is missing or broken; the screen stays empty");
    return nullptr;
  }
  // Needs the finished layout, because the scene music goes on an object inside it; a failed
  // layout has returned before this.
  ensureSceneMusic(root);
  return root;
}

}  // namespace tarnvale
