// The scene music: each scene's music object "Audio" plays the calm loop through a music
// player, whether its layout gave it one ("MusicPlayer" in a template) or not. Depends on
// the engine's templates and audio source and the sound bank.
#pragma once

namespace engine {
class Node;
}  // namespace engine

namespace tarnvale {

/// Gives the scene's music object "Audio" (a direct child of `sceneRoot`) the music player
/// when its layout did not; nothing when there is no such object or it has one.
void ensureSceneMusic(engine::Node* sceneRoot);

class SceneMusic {
 public:
  /// Makes "MusicPlayer" known to templates.
  static void registerTemplateType();
};

}  // namespace tarnvale
