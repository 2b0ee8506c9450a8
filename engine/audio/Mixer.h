// The game's own sound mixer: voices that each play one clip of mono 16-bit samples (at the
// output's rate) once or looped, with a volume, added into one mono stream. Every sound of
// the game is synthesised, so this is all the mixing it needs. No locking here: the sound
// output calls mix() from its own thread and guards every other call with its lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine::audio {

class Mixer {
 public:
  using Samples = std::shared_ptr<const std::vector<int16_t>>;

  /// A new silent voice; its number stays valid until freeVoice().
  int addVoice();
  /// Stops the voice and lets its number be given out again.
  void freeVoice(int voice);
  /// Starts `samples` from the beginning on the voice (empty samples: silence). Volume 0..1.
  void start(int voice, Samples samples, float volume, bool loop);
  void stop(int voice);
  void setPaused(int voice, bool paused);
  void setVolume(int voice, float volume);
  /// True while the voice has samples left to play (a paused voice too).
  bool playing(int voice) const;
  /// Stops every voice that plays `samples` (the clip is being replaced or freed).
  void stopAllOf(const Samples& samples);
  /// Adds every playing voice into `out` (overwritten; silence when nothing plays).
  void mix(std::span<int16_t> out);

 private:
  struct Voice {
    Samples samples;  ///< released here, never by mix(): the sound thread frees nothing
    size_t position = 0;
    float volume = 1;
    bool loop = false;
    bool active = false;
    bool paused = false;
    bool used = false;
  };
  Voice* find(int voice);
  const Voice* find(int voice) const;

  std::vector<Voice> voices_;
  std::vector<int> free_;
  std::vector<int32_t> sum_;
};

}  // namespace engine::audio
