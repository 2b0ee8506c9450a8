// The sound output the engine sees: clips registered by name (from PCM samples or a file)
// and players, each a channel that plays one clip at a time with a volume, once or looped.
// The platform provides one: SDL's audio output in the game, HeadlessAudioDevice in tests and
// scripted runs. Engine code talks to players through the AudioSource component.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace engine {

/// A clip the device knows. The empty clip (id 0) stands for "no such sound": playing it
/// is silent and ends at once.
struct AudioClip {
  int id = 0;
  std::string name;
  float length = 0;  ///< seconds
  explicit operator bool() const { return id != 0; }
};

/// A player (sound channel) of a device; 0 is no player.
using AudioPlayerId = uint32_t;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  /// Registers mono 16-bit samples under `name`, replacing a clip of that name.
  virtual AudioClip addClip(const std::string& name, std::span<const int16_t> mono, int sampleRate) = 0;
  /// Loads a sound file under `name`; the empty clip (and a log line) when it cannot be read.
  virtual AudioClip loadClip(const std::string& name, const std::filesystem::path& file) = 0;
  /// The clip registered under `name`, or the empty clip.
  virtual AudioClip findClip(const std::string& name) const = 0;

  virtual AudioPlayerId createPlayer() = 0;
  /// Stops and frees the player; unknown ids are ignored.
  virtual void destroyPlayer(AudioPlayerId player) = 0;
  /// Starts `clip` from its beginning on the player, replacing what it played. Volume 0..1.
  virtual void play(AudioPlayerId player, const AudioClip& clip, float volume, bool loop) = 0;
  virtual void stop(AudioPlayerId player) = 0;
  virtual void pause(AudioPlayerId player) = 0;
  virtual void resume(AudioPlayerId player) = 0;
  virtual void setVolume(AudioPlayerId player, float volume) = 0;
  /// True while the player sounds: false once its clip has ended, and while paused.
  virtual bool isPlaying(AudioPlayerId player) const = 0;

  /// Holds every player (the window lost focus) or lets them go on; players paused on
  /// their own stay paused.
  virtual void setSuspended(bool suspended) = 0;
  /// Real seconds passed since the last frame. A real device keeps its own time; the
  /// headless one ends clips by this clock.
  virtual void advance(float dt) { (void)dt; }
  /// False when nothing reaches a speaker (headless, or no sound card).
  virtual bool audible() const = 0;
};

}  // namespace engine
