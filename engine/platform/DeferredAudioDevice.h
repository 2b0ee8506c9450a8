// A sound device that is still on its way. Opening a sound system and synthesising the
// game's clips take a good part of a second on some machines, so they happen on another
// thread while the first frames are drawn. Meanwhile this device answers the engine at
// once: clips (the promised ones by name, and any added) and players get ids of their own,
// and when the real device arrives everything is handed over and calls go through to it.
// A looped sound asked for before then (the scene's music) starts on arrival; a short one
// is skipped quietly, as it would come late. Depends on AudioDevice only.
#pragma once

#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/AudioDevice.h"

namespace engine {

class DeferredAudioDevice final : public AudioDevice {
 public:
  /// Mono 16-bit samples to register with the real device when it arrives.
  struct Samples {
    std::string name;
    int sampleRate = 0;
    std::vector<int16_t> mono;
  };
  /// What the other thread hands over: the device (never null; a silent one when there is no
  /// sound), the clips for it, and a note for the log (written on arrival, on this thread).
  struct Arrival {
    std::unique_ptr<AudioDevice> device;
    std::vector<Samples> clips;
    std::string note;
  };

  /// `promised`: names of the clips the arrival brings, known to findClip from the start.
  DeferredAudioDevice(std::future<Arrival> coming, const std::vector<std::string>& promised);
  /// Waits for the arrival, so the other thread never outlives the device. (A promise
  /// broken over there, or an exception, counts as an arrival without sound.)
  ~DeferredAudioDevice() override;

  /// The real device has arrived and taken over (checked without waiting).
  bool ready();
  /// Waits for the arrival and takes it over.
  void waitUntilReady();
  /// The game is closing: waits for the other thread and lets what it brought go unheard
  /// (its clips are not handed to a device for the few frames left); its note is logged.
  /// After it the device stays silent. Nothing happens once the real device is there.
  void abandon();

  AudioClip addClip(const std::string& name, std::span<const int16_t> mono, int sampleRate) override;
  AudioClip loadClip(const std::string& name, const std::filesystem::path& file) override;
  AudioClip findClip(const std::string& name) const override;

  AudioPlayerId createPlayer() override;
  void destroyPlayer(AudioPlayerId player) override;
  void play(AudioPlayerId player, const AudioClip& clip, float volume, bool loop) override;
  void stop(AudioPlayerId player) override;
  void pause(AudioPlayerId player) override;
  void resume(AudioPlayerId player) override;
  void setVolume(AudioPlayerId player, float volume) override;
  /// Before the arrival: true for a looped sound that will start then, false otherwise.
  bool isPlaying(AudioPlayerId player) const override;
  void setSuspended(bool suspended) override;
  /// Also takes the arrival over once it is there.
  void advance(float dt) override;
  bool audible() const override { return real_ && real_->audible(); }

 private:
  struct Clip {
    std::string name;
    AudioClip real;            ///< on the real device, once there
    std::vector<int16_t> pcm;  ///< added before the arrival
    int sampleRate = 0;
    std::filesystem::path file;  ///< loaded before the arrival
    float length = 0;
  };
  struct Player {
    AudioPlayerId real = 0;
    int clip = 0;  ///< our clip id
    float volume = 1;
    bool loop = false;
    bool wanted = false;  ///< play() was the last word (not stop(), not a skipped short sound)
    bool paused = false;
  };
  Arrival receive();
  void takeOver(Arrival arrival);
  /// Our id for the clip `name`, made when new.
  int entry(const std::string& name);
  AudioClip ours(int id) const;
  AudioClip realClip(int id) const;
  const Player* find(AudioPlayerId id) const;

  std::future<Arrival> coming_;
  std::unique_ptr<AudioDevice> real_;
  std::vector<Clip> clips_;  ///< id = index + 1
  std::map<std::string, int> byName_;
  std::map<AudioPlayerId, Player> players_;
  AudioPlayerId nextPlayer_ = 1;
  bool suspended_ = false;
};

}  // namespace engine
