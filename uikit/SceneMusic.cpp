/*
 * Both ways to a music player, the check on a scene and the template component, end in
 * SoundBank::addMusicPlayer, so they give the same clip, loop and volume.
 */
#include "uikit/SceneMusic.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/resources/Templates.h"
#include "engine/scene/Node.h"
#include "uikit/SoundBank.h"

namespace tarnvale {

void ensureSceneMusic(engine::Node* sceneRoot) {
  if (!sceneRoot) return;
  engine::Node* audio = sceneRoot->childNamed("Audio");
  // A source that is already there keeps its own settings.
  if (!audio || audio->getComponent<engine::AudioSource>()) return;
  SoundBank::addMusicPlayer(*audio);
}

void SceneMusic::registerTemplateType() {
  engine::Templates::registerComponent("MusicPlayer", [](engine::Node& node, const nlohmann::json&, std::string&) {
    return SoundBank::addMusicPlayer(node);
  });
}

}  // namespace tarnvale
