// A small synthesiser for the game's sound effects and music: oscillators (sine, square,
// triangle, saw, noise), ADSR envelopes, pitch sweeps, one-pole filters and mixing into a
// mono float buffer, then 16-bit PCM. Pure computation: no device, no files, no engine.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

namespace engine::audio {

inline constexpr int kSampleRate = 44100;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

/// Attack, decay and release in seconds; sustain is a level 0..1. The release starts when
/// the note's held time is over, from whatever level the envelope had reached.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.08f;
  float sustain = 0.6f;
  float release = 0.08f;
  /// Level at `t` seconds after the note started, for a note held `held` seconds.
  float level(float t, float held) const;
};

/// How the pitch travels from `freq` to `freqEnd`: exponential sounds even to the ear.
enum class Sweep { Exponential, Linear };

/// One note of one oscillator.
struct Voice {
  Wave wave = Wave::Sine;
  float freq = 440;   ///< Hz at the start
  float freqEnd = 0;  ///< Hz at the end of the held time; 0 keeps `freq`
  Sweep sweep = Sweep::Exponential;
  float held = 0.2f;  ///< seconds before the release starts
  Envelope env;
  float gain = 0.5f;
  float duty = 0.5f;       ///< square waves: share of the period spent high
  float vibratoHz = 0;     ///< pitch wobble rate
  float vibratoDepth = 0;  ///< in semitones
  float cutoff = 0;        ///< low-pass cutoff in Hz at the start; 0 leaves the voice unfiltered
  float cutoffEnd = 0;     ///< cutoff at the end of the held time; 0 keeps `cutoff`
  uint32_t seed = 1;       ///< noise voices: the same seed gives the same hiss
  /// Seconds the voice sounds, release included.
  float length() const { return held + env.release; }
};

/// A mono buffer of float samples in -1..1 (louder mixes are clipped on conversion).
class Buffer {
 public:
  explicit Buffer(float seconds, int sampleRate = kSampleRate);

  int sampleRate() const { return sampleRate_; }
  float duration() const { return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_); }
  std::vector<float>& samples() { return samples_; }
  const std::vector<float>& samples() const { return samples_; }

  /// Once `stop` is set (the game is closing), add() gives up within one short block of
  /// samples and the buffer stays unfinished; the flag must outlive the buffer's work.
  void giveUpWhen(const std::atomic<bool>* stop) { stop_ = stop; }
  /// The stop flag of giveUpWhen is set: what is in the buffer is not the whole sound.
  bool givenUp() const { return stop_ && stop_->load(std::memory_order_relaxed); }

  /// Adds `voice` starting `at` seconds in. What runs past the end is cut, or, with `wrap`,
  /// added at the start again (so the tail of a loop's last note rings into its first bar).
  void add(const Voice& voice, float at, bool wrap = false);
  /// Adds `other` scaled by `gain` starting `at` seconds in (cut at the end).
  void mix(const Buffer& other, float at, float gain = 1);

  void lowPass(float cutoffHz);
  void highPass(float cutoffHz);
  /// Scales so that the loudest sample reaches `peak` (a silent buffer stays silent).
  void normalize(float peak = 0.9f);
  /// Linear fades at the start and the end, against clicks.
  void fadeIn(float seconds);
  void fadeOut(float seconds);
  /// Short echo: each repeat `delay` seconds later, `feedback` times as loud.
  void echo(float delay, float feedback, int repeats);

  float peak() const;
  /// 16-bit PCM with clipping.
  std::vector<int16_t> toPcm16() const;

 private:
  int sampleRate_;
  std::vector<float> samples_;
  const std::atomic<bool>* stop_ = nullptr;
};

/// Frequency of a note given in semitones from A4 (440 Hz): 3 is C5, -9 is C4.
float noteHz(float semitonesFromA4);

}  // namespace engine::audio
