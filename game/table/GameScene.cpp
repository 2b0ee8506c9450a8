/*
 * Finds or creates the canvas, places the round's root node under it and ensures that the node has
 * a `GameControl`, then offers this builder to the scene list by name.
 */
#include "game/table/GameScene.h"

#include "engine/Engine.h"
#include "engine/resources/Templates.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "game/table/GameControl.h"

namespace tarnvale {

void buildGameScene(engine::Engine& e) {
  engine::Node* canvas = engine::Canvas::findOrCreate(e.world());
  engine::Node* root = e.templates().instantiate("Scenes/GameScene", canvas);
  if (!root) {
    root = e.world().createNode("GameScene", canvas);
    root->setSize({engine::kCanvasWidth, engine::kCanvasHeight});
  }
  // A template may already carry the controller; a second one must not be added.
  if (!root->getComponent<GameControl>()) root->addComponent<GameControl>();
}

void registerGameScene(engine::Engine& e) { e.scenes().registerScene("GameScene", buildGameScene); }

}  // namespace tarnvale
