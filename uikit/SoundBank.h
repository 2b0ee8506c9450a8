// Every sound the game plays, synthesised at start-up (no sound files ship with the game):
// one short clip per sound name, the rising series of matches ("match_card1".."10",
// "match_card_fire1".."18") and card flips, and the calm music loop of the scenes' "Audio"
// object. Clips are registered with the audio device under "Audios/" + name, the resource
// path the sound player looks up. Depends on engine/audio (synthesiser, WAV) only.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/AudioDevice.h"

namespace engine {
class AudioSource;
class Node;
}  // namespace engine

namespace tarnvale {

/// A synthesised clip: mono 16-bit samples.
struct SoundClip {
  std::string name;
  int sampleRate = 0;
  std::vector<int16_t> samples;
  float seconds() const {
    return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0;
  }
};

class SoundBank {
 public:
  /// Name of the music loop (registered as "Audios/music").
  static constexpr const char* kMusicName = "music";
  /// Runs of matches: "match_card" 1..10, then "match_card_fire" 1..18.
  static constexpr int kMatchSeries = 10;
  static constexpr int kFireSeries = 18;
  /// Card flips of cards flying into the stock: "card_flip_1".."card_flip_3".
  static constexpr int kFlipSeries = 3;

  /// Every sound effect name, series expanded (the music is not among them).
  static const std::vector<std::string>& soundNames();
  /// Synthesises the effect or the music called `name`; nullopt for a name the game does not use.
  static std::optional<SoundClip> make(const std::string& name);

  struct Report {
    int clips = 0;
    double milliseconds = 0;  ///< synthesis and registration, wall clock
  };
  /// Synthesises every effect and the music and registers them with `device`.
  static Report registerAll(engine::AudioDevice& device);
  /// Synthesises every effect and the music (on any thread: it touches no shared state).
  static std::vector<SoundClip> makeAll();
  /// The same in the background of a running game: on threads of the lowest priority, so
  /// that the UI thread wins the processor, and giving up within a short block of samples
  /// once `stop` is set (the game is closing), with the clips it had finished. A clip is
  /// never handed over half made.
  static std::vector<SoundClip> makeInBackgroundUnlessStopped(const std::atomic<bool>& stop);
  /// The resource path of every clip registerAll registers ("Audios/" + name).
  static std::vector<std::string> clipPaths();
  /// Writes every effect and the music as NAME.wav into `dir` (created when missing);
  /// false, with a log line, when a file cannot be written.
  static bool writeAll(const std::filesystem::path& dir);

  /// Puts the scene's music player on `node` (usually the scene object "Audio"): the music
  /// loop, looped, soft, starting when the component starts unless music is switched off.
  static engine::AudioSource* addMusicPlayer(engine::Node& node);
};

}  // namespace tarnvale
