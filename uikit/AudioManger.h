// The game's sound player: short sounds by name ("button", "match_card3") on a small pool
// of reusable players that live for the whole process, a cache of clips, and the sound and
// music switches kept in the settings store. Scene music is not played here: each scene
// has its own music object "Audio". Depends on the engine's AudioSource and settings.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"

namespace tarnvale {

/// An empty component that runs the sound player's wait-until-finished routines: each
/// frame it checks every pending wait and runs the ones whose condition holds.
class MonoStub : public engine::Component {
 public:
  /// Runs `then` on the first frame (checked once per update) on which `done` returns true.
  void waitUntil(std::function<bool()> done, std::function<void()> then);
  size_t pendingCount() const { return waits_.size(); }
  /// Forgets every pending wait without running it.
  void clear() { waits_.clear(); }

  void update(float dt) override;
  void onDestroy() override;

 private:
  struct Wait {
    std::function<bool()> done;
    std::function<void()> then;
  };
  std::vector<Wait> waits_;
};

class AudioManger {
 public:
  /// The single instance, created on first use under the current engine.
  static AudioManger& getInstance();
  /// Drops the instance (tests; also done by itself when its object is destroyed with the
  /// engine), so the next getInstance() starts afresh from the stored settings.
  static void resetInstance();

  /// Plays "Audios/" + soundPath once. Returns the player used, or null when sound is off.
  /// A volume of 0 or less means full volume. The player returns to the pool when the sound
  /// ends; to stop the sound later, keep engine::SoundTicket(player), not the player.
  engine::AudioSource* PlaySound(const std::string& soundPath, float volume);
  /// Waits until `audioSource` has stopped, runs `action` (when given), then returns the
  /// player to the pool.
  void WaitPlayEnd(engine::AudioSource* audioSource, std::function<void()> action = {});
  /// Keeps the player idle when fewer than maxSourceCount are idle, else destroys it.
  void recoverSource(engine::AudioSource* audioSource);

  /// Process-wide object "audioPlayObject", kept across scenes, carrying the players and the MonoStub.
  engine::NodeHandle audioPlayObject;
  /// Idle players ready for reuse.
  std::vector<engine::ComponentRef<engine::AudioSource>> _soundSourcesList;
  /// Clips by sound name; the empty clip marks a name that has none (looked up once).
  std::map<std::string, engine::AudioClip> _audioClips;
  bool isSound = true;
  bool isMusic = true;
  /// The most idle players kept.
  int maxSourceCount = 5;

 private:
  AudioManger();
  engine::AudioClip clipFor(const std::string& name);
  MonoStub* stub() const;
};

}  // namespace tarnvale
