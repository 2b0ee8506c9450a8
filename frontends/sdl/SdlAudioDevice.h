// The game's sound output on SDL2_mixer: each clip a Mix_Chunk of samples converted once
// to the device's rate and channels (files go through the mixer's loader), each player a
// mixer channel. Open it with open(); without a sound card the game uses the
// headless device instead and runs silent.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/AudioDevice.h"

struct Mix_Chunk;

namespace frontend {

class SdlAudioDevice final : public engine::AudioDevice {
 public:
  /// Opens the mixer; null (with the reason in `error`) when there is no usable device.
  static std::unique_ptr<SdlAudioDevice> open(std::string& error);
  ~SdlAudioDevice() override;

  engine::AudioClip addClip(const std::string& name, std::span<const int16_t> mono, int sampleRate) override;
  engine::AudioClip loadClip(const std::string& name, const std::filesystem::path& file) override;
  engine::AudioClip findClip(const std::string& name) const override;

  engine::AudioPlayerId createPlayer() override;
  void destroyPlayer(engine::AudioPlayerId player) override;
  void play(engine::AudioPlayerId player, const engine::AudioClip& clip, float volume, bool loop) override;
  void stop(engine::AudioPlayerId player) override;
  void pause(engine::AudioPlayerId player) override;
  void resume(engine::AudioPlayerId player) override;
  void setVolume(engine::AudioPlayerId player, float volume) override;
  bool isPlaying(engine::AudioPlayerId player) const override;
  void setSuspended(bool suspended) override;
  bool audible() const override { return true; }

 private:
  SdlAudioDevice() = default;
  struct Clip {
    engine::AudioClip info;
    Mix_Chunk* chunk = nullptr;
    std::unique_ptr<std::vector<int16_t>> pcm;  ///< samples the chunk plays (not owned by it)
  };
  struct Player {
    int channel = -1;
    bool paused = false;  ///< paused by its owner (a suspended device pauses every channel)
  };
  engine::AudioClip store(const std::string& name, Mix_Chunk* chunk);
  int takeChannel();
  const Player* find(engine::AudioPlayerId id) const;

  std::map<std::string, Clip> clips_;
  std::map<int, Mix_Chunk*> chunksById_;
  std::map<engine::AudioPlayerId, Player> players_;
  std::vector<int> freeChannels_;
  int channelCount_ = 0;
  engine::AudioPlayerId nextPlayer_ = 1;
  int nextClip_ = 1;
  bool suspended_ = false;
  int rate_ = 44100;
  int channels_ = 2;
};

}  // namespace frontend
