// The game's sound output on SDL's own audio API: the game's mixer (engine/audio/Mixer) fills
// SDL's buffers from its callback; each clip is mono samples converted once to the device's
// rate, each player a voice of the mixer. Open it with open(); without a sound card the game
// uses the headless device instead and runs silent.
#pragma once

#include <SDL_audio.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/platform/AudioDevice.h"

namespace frontend {

class SdlAudioDevice final : public engine::AudioDevice {
 public:
  /// Called on the UI thread before open(): where the kernel shows no ALSA sound card (and
  /// the player named no driver), SDL's ALSA driver is left out. It would fail anyway, and
  /// its card watcher, once started, wakes ten times a second and takes 100 ms to stop.
  static void chooseDriver();
  /// Opens the default output; null (with the reason in `error`) when there is no usable
  /// device. Callable from any thread.
  static std::unique_ptr<SdlAudioDevice> open(std::string& error);
  ~SdlAudioDevice() override;

  engine::AudioClip addClip(const std::string& name, std::span<const int16_t> mono, int sampleRate) override;
  /// Reads 16-bit or 8-bit PCM WAV files.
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
  static void SDLCALL fill(void* self, Uint8* stream, int bytes);
  /// Holds SDL's audio thread off the mixer for the length of a call.
  struct Lock {
    explicit Lock(SDL_AudioDeviceID id) : id_(id) { SDL_LockAudioDevice(id_); }
    ~Lock() { SDL_UnlockAudioDevice(id_); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    SDL_AudioDeviceID id_;
  };
  engine::AudioClip store(const std::string& name, std::vector<int16_t> pcm);
  std::vector<int16_t> resample(std::span<const int16_t> mono, int sampleRate) const;

  struct Clip {
    engine::AudioClip info;
    engine::audio::Mixer::Samples samples;
  };
  struct Player {
    int voice = -1;
    bool paused = false;  ///< paused by its owner (a suspended device holds every voice)
  };
  SDL_AudioDeviceID id_ = 0;
  engine::audio::Mixer mixer_;  ///< shared with SDL's audio thread: touched under Lock only
  std::map<std::string, Clip> clips_;
  std::map<int, engine::audio::Mixer::Samples> samplesById_;
  std::map<engine::AudioPlayerId, Player> players_;
  engine::AudioPlayerId nextPlayer_ = 1;
  int nextClip_ = 1;
  bool suspended_ = false;
  int rate_ = 44100;
};

}  // namespace frontend
