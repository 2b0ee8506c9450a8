// The sound device of tests and scripted runs: silent, but it keeps clip lengths, ends each
// clip when the engine's clock has run past it, and records every play so a test can see
// which sounds were heard and when they stopped.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/platform/AudioDevice.h"

namespace engine {

class HeadlessAudioDevice final : public AudioDevice {
 public:
  /// One play() call as it happened.
  struct PlayRecord {
    AudioPlayerId player = 0;
    std::string clip;  ///< empty when the clip was the empty clip
    float volume = 0;
    bool loop = false;
    double at = 0;  ///< device seconds when it started
  };

  AudioClip addClip(const std::string& name, std::span<const int16_t> mono, int sampleRate) override;
  /// Reads WAV files (their length is all the headless device needs); other files fail.
  AudioClip loadClip(const std::string& name, const std::filesystem::path& file) override;
  AudioClip findClip(const std::string& name) const override;

  AudioPlayerId createPlayer() override;
  void destroyPlayer(AudioPlayerId player) override;
  void play(AudioPlayerId player, const AudioClip& clip, float volume, bool loop) override;
  void stop(AudioPlayerId player) override;
  void pause(AudioPlayerId player) override;
  void resume(AudioPlayerId player) override;
  void setVolume(AudioPlayerId player, float volume) override;
  bool isPlaying(AudioPlayerId player) const override;
  void setSuspended(bool suspended) override { suspended_ = suspended; }
  void advance(float dt) override;
  bool audible() const override { return false; }

  const std::vector<PlayRecord>& history() const { return history_; }
  void clearHistory() { history_.clear(); }
  /// Players that exist / that are sounding now.
  int playerCount() const { return static_cast<int>(players_.size()); }
  int playingCount() const;
  /// Name of the clip the player is sounding, or empty.
  std::string playingClip(AudioPlayerId player) const;
  float volume(AudioPlayerId player) const;
  double now() const { return now_; }

 private:
  struct Player {
    AudioClip clip;
    float volume = 1;
    bool loop = false;
    bool sounding = false;
    bool paused = false;
    double position = 0;  ///< seconds into the clip
  };
  std::map<std::string, AudioClip> clips_;
  std::map<AudioPlayerId, Player> players_;
  std::vector<PlayRecord> history_;
  AudioPlayerId nextPlayer_ = 1;
  int nextClip_ = 1;
  double now_ = 0;
  bool suspended_ = false;
};

}  // namespace engine
