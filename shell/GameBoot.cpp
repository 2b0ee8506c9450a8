#include "shell/GameBoot.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/resources/Templates.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "game/garden/GardenComponents.h"
#include "game/map/HomeScene.h"
#include "game/results/ResultsComponents.h"
#include "game/table/GameScene.h"
#include "services/ServiceComponents.h"
#include "shell/AutoDestroy.h"
#include "shell/SoundBank.h"
#include "shell/StartScene.h"

namespace tarnvale {
namespace {

// Lays out a scene from its template under the canvas; a missing template leaves an empty
// screen with a log line rather than no scene at all.
engine::Node* buildFromTemplate(engine::Engine& e, const std::string& scene) {
  engine::Node* canvas = engine::Canvas::findOrCreate(e.world());
  engine::Node* root = e.templates().instantiate("Scenes/" + scene, canvas);
  if (!root) engine::logWarn("scene \"" + scene + "\" has no layout \"Scenes/" + scene + "\"");
  return root;
}

engine::Node* sceneRoot(engine::Engine& e, const std::string& scene) {
  engine::Node* canvas = engine::Canvas::find(e.world());
  return canvas ? canvas->childNamed(scene) : nullptr;
}

void buildStartScene(engine::Engine& e) {
  engine::Node* root = buildFromTemplate(e, "StartScene");
  if (!root) {
    // A bare controller still loads the next scene and goes on without a button.
    root = e.world().createNode("StartScene", engine::Canvas::findOrCreate(e.world()));
    root->setSize({engine::kCanvasWidth, engine::kCanvasHeight});
  }
  if (!root->getComponent<StartScene>()) root->addComponent<StartScene>();
  ensureSceneMusic(root);
}

void buildRoundScene(engine::Engine& e) {
  buildGameScene(e);
  ensureSceneMusic(sceneRoot(e, "GameScene"));
}

}  // namespace

void ensureSceneMusic(engine::Node* sceneRoot) {
  if (!sceneRoot) return;
  engine::Node* audio = sceneRoot->childNamed("Audio");
  if (!audio || audio->getComponent<engine::AudioSource>()) return;
  SoundBank::addMusicPlayer(*audio);
}

void registerGameComponents() {
  registerTableComponents();
  registerHomeComponents();
  // Component types are known process-wide; the results' registration reaches them through
  // the running engine's templates.
  if (engine::Engine::hasCurrent()) {
    registerResultsComponents(engine::Engine::current().templates());
    registerGardenComponents(engine::Engine::current().templates());
  } else {
    engine::logError("game components: no engine is running; the result windows, the settings corner and the garden stay unknown");
  }
  StartScene::registerTemplateType();
  AutoDestroy::registerTemplateType();
  registerServiceComponents();
  engine::Templates::registerComponent("MusicPlayer", [](engine::Node& node, const nlohmann::json&, std::string&) {
    return SoundBank::addMusicPlayer(node);
  });
}

void bootGame(engine::Engine& engine) {
  registerGameComponents();
  startAppServices(engine);
  engine::SceneManager& scenes = engine.scenes();
  scenes.registerScene("StartScene", buildStartScene);
  scenes.registerScene("MainScene", [](engine::Engine& e) { buildMainScene(e); });
  scenes.registerScene("GameScene", buildRoundScene);
  scenes.load("StartScene");
}

}  // namespace tarnvale
