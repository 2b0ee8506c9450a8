/*
 * Renders notes by adding them into a float buffer, shapes the whole buffer with filters, echo,
 * fades and gain, and converts it to 16-bit samples. Buffer::add() cuts a note into short blocks,
 * works out the slowly changing values once per block and hands each block to a loop compiled for
 * one wave shape. Oscillator and filter state live in a VoiceState that carries over from block to
 * block, so the joins do not click. Sums may leave -1..1 until toPcm16() clips them, so
 * normalize() has to run before that to prevent clipping.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::audio {
namespace {

constexpr float kTwoPi = 6.28318530717958647692f;
constexpr int kSineTableSize = 4096;

// Start-up synthesises tens of seconds of sound; a table keeps that well under the frame
// budget where std::sin per sample would not.
const std::array<float, kSineTableSize + 1>& sineTable() {
  static const auto table = [] {
    // The extra last entry closes the period, so that sineOf() can read entry i + 1 in the last
    // interval too.
    std::array<float, kSineTableSize + 1> t{};
    for (int i = 0; i <= kSineTableSize; ++i)
      t[static_cast<size_t>(i)] = std::sin(kTwoPi * static_cast<float>(i) / kSineTableSize);
    return t;
  }();
  return table;
}

// Interpolates between two table entries: phase 0.1 is position 409.6, so the result lies 0.6 of
// the way from entry 409 to entry 410. A phase of exactly 1 would read past the table's end, so
// callers wrap it first.
float sineOf(float phase) {  // phase in [0, 1)
  const auto& t = sineTable();
  const float x = phase * kSineTableSize;
  const int i = static_cast<int>(x);
  const float f = x - static_cast<float>(i);
  return t[static_cast<size_t>(i)] + (t[static_cast<size_t>(i) + 1] - t[static_cast<size_t>(i)]) * f;
}

// Band-limited step correction: softens the edges of square and saw waves so high notes
// do not alias into a harsh buzz.
float polyBlep(float t, float dt) {
  // `t` is the phase measured from an edge and `dt` the phase step per sample. The result climbs
  // from 0 to 1 in the last step before the edge, jumps to -1 and returns to 0 in the first step
  // after it; elsewhere it is 0. The two ranges stay apart because dt is at most 0.5.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

// A state of 0 would stay 0 forever, so the state must start as something else.
uint32_t xorshift(uint32_t& s) {
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  return s;
}

// Per-sample form for sweeping cutoffs: close to the exact one below for cutoffs well
// under the Nyquist frequency, and free of an exp() per sample.
float onePoleCoefficient(float cutoffHz, int sampleRate) {
  const float w = kTwoPi * cutoffHz / static_cast<float>(sampleRate);
  // Stays below 1 for any positive cutoff, so the filter can't overshoot its input.
  return w / (1 + w);
}

// Used by the whole-buffer filters, which need the coefficient once per call and can afford the
// exp().
float exactOnePoleCoefficient(float cutoffHz, int sampleRate) {
  return 1.0f - std::exp(-kTwoPi * cutoffHz / static_cast<float>(sampleRate));
}

}  // namespace

float Envelope::level(float t, float held) const {
  auto beforeRelease = [this](float u) {
    if (u < 0) return 0.0f;
    // With an attack or decay of 0 the comparison fails, so the division by 0 is never reached.
    if (u < attack) return u / attack;
    u -= attack;
    if (u < decay) return 1 - (1 - sustain) * (u / decay);
    return sustain;
  };
  if (t < held) return beforeRelease(t);
  if (release <= 0) return 0;
  const float r = (t - held) / release;
  if (r >= 1) return 0;
  // The release scales the level reached when the note was let go: with an attack of 0.1 and a
  // held time of 0.05 the note fades from 0.5, not from the full level.
  return beforeRelease(held) * (1 - r);
}

// Twelve semitones double the frequency: 12 gives 880 Hz, -12 gives 220 Hz.
float noteHz(float semitonesFromA4) { return 440.0f * std::exp2(semitonesFromA4 / 12.0f); }

// The length is rounded up to a whole sample, and a negative one gives an empty buffer.
Buffer::Buffer(float seconds, int sampleRate)
    : sampleRate_(sampleRate),
      samples_(static_cast<size_t>(std::max(0.0f, std::ceil(seconds * static_cast<float>(sampleRate)))), 0.0f) {}

namespace {

// Running state of one voice while it is rendered block by block.
struct VoiceState {
  float freq;
  float phase = 0;
  float held = 0;  // noise: current sample-and-hold value
  float lp = 0;    // per-voice low-pass state
  uint32_t noise;
};

// The inner loop for one wave shape, so that the shape is not decided per sample.
template <Wave W, bool Filtered>
void renderBlock(const Voice& v, VoiceState& st, float* out, int n, int firstIndex, int heldSamples, float ratio,
                 float step, float vibrato, float invSr, float coefficient, float env, float envStep) {
  const float gain = v.gain;
  const bool exponential = v.sweep == Sweep::Exponential;
  for (int j = 0; j < n; ++j, env += envStep) {
    // Half a period per sample is the highest pitch the sample rate can carry. The limit holds
    // even when a sweep or the vibrato pushes the frequency higher.
    const float dt = std::min(0.5f, st.freq * vibrato * invSr);
    float s;
    if constexpr (W == Wave::Sine) {
      s = sineOf(st.phase);
    } else if constexpr (W == Wave::Triangle) {
      // Runs from -1 at phase 0 up to 1 at phase 0.5 and back down.
      s = st.phase < 0.5f ? 4 * st.phase - 1 : 3 - 4 * st.phase;
    } else if constexpr (W == Wave::Square) {
      s = st.phase < v.duty ? 1.0f : -1.0f;
      // The wave rises at phase 0, so the correction is added there.
      s += polyBlep(st.phase, dt);
      // The wave falls at `duty`, so the phase is shifted to put that edge at 0 and the correction
      // is subtracted. With duty 0.25, phase 0.2 becomes 0.95, which is just before the edge.
      float shifted = st.phase - v.duty;
      if (shifted < 0) shifted += 1;
      s -= polyBlep(shifted, dt);
    } else if constexpr (W == Wave::Saw) {
      // The saw drops from 1 to -1 where the phase wraps, a falling edge, hence the minus.
      s = 2 * st.phase - 1 - polyBlep(st.phase, dt);
    } else {
      // A new random level twice per period: white at high "frequencies", grainy at low ones.
      st.phase += dt;
      // The upper 24 bits of the random number, divided by 2^23 and less 1, give a level in -1..1.
      // The note's first sample draws one too, as `held` would otherwise still be 0.
      if (st.phase >= 1 || firstIndex + j == 0)
        st.held = static_cast<float>(xorshift(st.noise) >> 8) / 8388608.0f - 1.0f;
      s = st.held;
    }
    st.phase += dt;
    while (st.phase >= 1) st.phase -= 1;
    if constexpr (Filtered) {
      st.lp += coefficient * (s - st.lp);
      s = st.lp;
    }
    // Adds to what is there, so overlapping notes mix in the buffer.
    out[j] += s * gain * env;
    // The pitch moves only during the held time and then rests at its end value through the
    // release.
    if (firstIndex + j < heldSamples) st.freq = exponential ? st.freq * ratio : st.freq + step;
  }
}

template <bool Filtered>
void renderBlockFor(Wave w, const Voice& v, VoiceState& st, float* out, int n, int firstIndex, int heldSamples,
                    float ratio, float step, float vibrato, float invSr, float coefficient, float env, float envStep) {
  switch (w) {
    case Wave::Sine:
      return renderBlock<Wave::Sine, Filtered>(v, st, out, n, firstIndex, heldSamples, ratio, step, vibrato, invSr,
                                               coefficient, env, envStep);
    case Wave::Triangle:
      return renderBlock<Wave::Triangle, Filtered>(v, st, out, n, firstIndex, heldSamples, ratio, step, vibrato, invSr,
                                                   coefficient, env, envStep);
    case Wave::Square:
      return renderBlock<Wave::Square, Filtered>(v, st, out, n, firstIndex, heldSamples, ratio, step, vibrato, invSr,
                                                 coefficient, env, envStep);
    case Wave::Saw:
      return renderBlock<Wave::Saw, Filtered>(v, st, out, n, firstIndex, heldSamples, ratio, step, vibrato, invSr,
                                              coefficient, env, envStep);
    case Wave::Noise:
      return renderBlock<Wave::Noise, Filtered>(v, st, out, n, firstIndex, heldSamples, ratio, step, vibrato, invSr,
                                                coefficient, env, envStep);
  }
}

}  // namespace

void Buffer::add(const Voice& v, float at, bool wrap) {
  const long total = static_cast<long>(samples_.size());
  // A note with no held time adds nothing, even if its envelope has a release.
  if (total == 0 || v.held <= 0) return;
  const float sr = static_cast<float>(sampleRate_);
  const float invSr = 1.0f / sr;
  const int count = static_cast<int>(v.length() * sr);
  // At least one sample, because the sweep and the cutoff position divide by this count.
  const int heldSamples = std::max(1, static_cast<int>(v.held * sr));
  const long start = std::lround(at * sr);

  // Kept at 1 Hz or more because the ratio below divides by it.
  const float f0 = std::max(1.0f, v.freq);
  const float f1 = v.freqEnd > 0 ? v.freqEnd : f0;
  // Multiplying by this once per held sample ends at f1. From 440 to 880 Hz over 44100 samples it
  // is the 44100th root of 2, while the linear step is about 0.01 Hz.
  const float ratio = std::pow(f1 / f0, 1.0f / static_cast<float>(heldSamples));
  const float step = (f1 - f0) / static_cast<float>(heldSamples);
  const float c0 = v.cutoff;
  const float c1 = v.cutoffEnd > 0 ? v.cutoffEnd : c0;

  // Seed 0 is replaced by 1, since xorshift() can't leave a zero state.
  VoiceState st{f0, 0, 0, 0, v.seed ? v.seed : 1};
  float vibratoPhase = 0;

  // The envelope, the vibrato and the filter's cutoff change slowly: they are worked out
  // once per block of samples (the envelope's straight segments interpolated in between),
  // which keeps the start-up synthesis of every sound fast.
  constexpr int kBlock = 32;
  for (int blockStart = 0; blockStart < count;) {
    if (givenUp()) return;
    // A block never crosses the end of the buffer, so each one writes one straight run.
    long index = start + blockStart;
    if (index >= total) {
      if (!wrap) return;
      // In a buffer of 1000 samples, index 1010 lands on 10. A note longer than the buffer goes
      // round as often as it needs.
      index %= total;
    }
    int n = std::min(kBlock, count - blockStart);
    // A block that starts before the buffer is cut at sample 0, so the next one begins exactly
    // there.
    if (index < 0) n = static_cast<int>(std::min<long>(n, -index));
    else n = static_cast<int>(std::min<long>(n, total - index));

    // The envelope is taken at both ends of the block and drawn as a straight line between them,
    // so a corner inside a block is slightly rounded off.
    const float envA = v.env.level(static_cast<float>(blockStart) * invSr, v.held);
    const float envB = v.env.level(static_cast<float>(blockStart + n) * invSr, v.held);
    const float envStep = (envB - envA) / static_cast<float>(n);
    float vibrato = 1;
    if (v.vibratoDepth > 0) {
      // The depth is in semitones: a depth of 1 raises the pitch by a factor of about 1.059 at the
      // top of the wobble.
      vibrato = std::exp2(v.vibratoDepth * sineOf(vibratoPhase) / 12.0f);
      vibratoPhase += v.vibratoHz * static_cast<float>(n) * invSr;
      // Keeps the phase in the range sineOf() needs.
      vibratoPhase -= std::floor(vibratoPhase);
    }
    float coefficient = 0;
    if (c0 > 0) {
      // The cutoff moves in a straight line over the held time and stays at c1 during the release.
      const float u = std::min(1.0f, static_cast<float>(blockStart) / static_cast<float>(heldSamples));
      coefficient = onePoleCoefficient(c0 + (c1 - c0) * u, sampleRate_);
    }

    if (index < 0) {
      // Before the buffer's start: run the voice on into a scratch block, keeping its state.
      float scratch[kBlock] = {};
      if (c0 > 0)
        renderBlockFor<true>(v.wave, v, st, scratch, n, blockStart, heldSamples, ratio, step, vibrato, invSr,
                             coefficient, envA, envStep);
      else
        renderBlockFor<false>(v.wave, v, st, scratch, n, blockStart, heldSamples, ratio, step, vibrato, invSr,
                              coefficient, envA, envStep);
    } else {
      float* out = samples_.data() + index;
      if (c0 > 0)
        renderBlockFor<true>(v.wave, v, st, out, n, blockStart, heldSamples, ratio, step, vibrato, invSr, coefficient,
                             envA, envStep);
      else
        renderBlockFor<false>(v.wave, v, st, out, n, blockStart, heldSamples, ratio, step, vibrato, invSr, coefficient,
                              envA, envStep);
    }
    blockStart += n;
  }
}

void Buffer::mix(const Buffer& other, float at, float gain) {
  // `at` is converted with this buffer's rate and the samples are taken one for one, so both
  // buffers need the same sample rate. A negative start skips the beginning of `other`.
  const long start = std::lround(at * static_cast<float>(sampleRate_));
  for (size_t i = 0; i < other.samples_.size(); ++i) {
    const long index = start + static_cast<long>(i);
    if (index < 0) continue;
    if (static_cast<size_t>(index) >= samples_.size()) break;
    samples_[static_cast<size_t>(index)] += other.samples_[i] * gain;
  }
}

void Buffer::lowPass(float cutoffHz) {
  const float a = exactOnePoleCoefficient(cutoffHz, sampleRate_);
  float y = 0;
  for (float& s : samples_) {
    y += a * (s - y);
    s = y;
  }
}

void Buffer::highPass(float cutoffHz) {
  const float a = exactOnePoleCoefficient(cutoffHz, sampleRate_);
  float low = 0;
  for (float& s : samples_) {
    // Tracks the low-passed signal and subtracts it, which leaves the part above the cutoff.
    low += a * (s - low);
    s -= low;
  }
}

void Buffer::normalize(float target) {
  const float p = peak();
  // A silent buffer would mean dividing by 0, and a nearly silent one would have its rounding
  // noise blown up.
  if (p <= 1e-6f) return;
  const float g = target / p;
  for (float& s : samples_) s *= g;
}

void Buffer::fadeIn(float seconds) {
  // A fade longer than the buffer covers all of it. With n at 0 the loop does not run, so nothing
  // is divided by 0.
  const size_t n = std::min(samples_.size(), static_cast<size_t>(seconds * static_cast<float>(sampleRate_)));
  for (size_t i = 0; i < n; ++i) samples_[i] *= static_cast<float>(i) / static_cast<float>(n);
}

void Buffer::fadeOut(float seconds) {
  const size_t n = std::min(samples_.size(), static_cast<size_t>(seconds * static_cast<float>(sampleRate_)));
  const size_t first = samples_.size() - n;
  // Counting from i + 1 makes the very last sample 0: four samples are scaled by 0.75, 0.5, 0.25
  // and 0.
  for (size_t i = 0; i < n; ++i) samples_[first + i] *= 1 - static_cast<float>(i + 1) / static_cast<float>(n);
}

void Buffer::echo(float delay, float feedback, int repeats) {
  const size_t d = static_cast<size_t>(delay * static_cast<float>(sampleRate_));
  if (d == 0 || repeats <= 0) return;
  // Repeats are taken from this copy; reading samples_ would echo the echoes already added. A
  // feedback of 0.5 gives repeats at 0.5, 0.25 and 0.125. The buffer does not grow, so a tail
  // needs room at its end.
  const std::vector<float> dry = samples_;
  float g = feedback;
  for (int r = 1; r <= repeats; ++r, g *= feedback) {
    const size_t offset = d * static_cast<size_t>(r);
    for (size_t i = 0; i + offset < samples_.size(); ++i) samples_[i + offset] += dry[i] * g;
  }
}

float Buffer::peak() const {
  float p = 0;
  for (float s : samples_) p = std::max(p, std::fabs(s));
  return p;
}

std::vector<int16_t> Buffer::toPcm16() const {
  std::vector<int16_t> out(samples_.size());
  for (size_t i = 0; i < samples_.size(); ++i) {
    const float s = std::clamp(samples_[i], -1.0f, 1.0f);
    // Scaling by 32767 makes 1.0 fit into 16 bits; -1.0 becomes -32767.
    out[i] = static_cast<int16_t>(std::lround(s * 32767.0f));
  }
  return out;
}

}  // namespace engine::audio
