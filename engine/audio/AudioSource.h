// A sound player on a node: one clip, a volume, once or looped, on a player of the
// engine's AudioDevice. The player is opened on the first play and closed with the node.
// Used by the sound player's pool and by each scene's music object "Audio".
#pragma once

#include <cstdint>
#include <utility>

#include "engine/platform/AudioDevice.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSource final : public Component {
 public:
  void setClip(AudioClip clip) { clip_ = std::move(clip); }
  const AudioClip& clip() const { return clip_; }
  void setLoop(bool loop) { loop_ = loop; }
  bool loop() const { return loop_; }
  /// 0..1; applies to the sound playing now as well.
  void setVolume(float volume);
  float volume() const { return volume_; }
  /// Starts the clip when the component starts (a scene's music).
  void setPlayOnAwake(bool play) { playOnAwake_ = play; }
  bool playOnAwake() const { return playOnAwake_; }

  /// Plays the clip from its beginning.
  void play();
  void stop();
  void pause();
  /// Goes on from where pause() held the clip.
  void unPause();
  bool isPlaying() const;
  /// The device player, 0 before the first play.
  AudioPlayerId player() const { return player_; }
  /// Grows by one on every play(): tells one sound of a reused player from the next.
  uint64_t playSerial() const { return playSerial_; }

  void start() override;
  void onDestroy() override;

 private:
  AudioDevice& device() const;
  AudioClip clip_;
  float volume_ = 1;
  bool loop_ = false;
  bool playOnAwake_ = false;
  AudioPlayerId player_ = 0;
  uint64_t playSerial_ = 0;
};

/// One sound as it was started on a pooled player. A player goes back to its pool when its
/// sound ends and may then play another one; a ticket kept past the end stops nothing and
/// reports nothing playing, where the raw player would cut off somebody else's sound.
class SoundTicket {
 public:
  SoundTicket() = default;
  /// The sound `source` is playing now (an empty ticket for null).
  explicit SoundTicket(AudioSource* source) : source_(source), serial_(source ? source->playSerial() : 0) {}
  /// Still this sound, and still sounding.
  bool isPlaying() const {
    const AudioSource* s = source_.get();
    return s && s->playSerial() == serial_ && s->isPlaying();
  }
  /// Stops this sound if its player is still on it.
  void stop() const {
    AudioSource* s = source_.get();
    if (s && s->playSerial() == serial_) s->stop();
  }

 private:
  ComponentRef<AudioSource> source_;
  uint64_t serial_ = 0;
};

}  // namespace engine
