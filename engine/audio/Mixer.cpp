/*
 * Keeps voices in numbered, reusable slots and sums the active ones into 16-bit output. A caller
 * takes a voice, starts samples on it and frees it later; mix() moves each voice forward and
 * clears `active` when an unlooped clip runs out. An active voice always holds non-empty samples,
 * which is why mix() can read them without a check.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

int Mixer::addVoice() {
  int voice = 0;
  if (!free_.empty()) {
    voice = free_.back();
    free_.pop_back();
  } else {
    voice = static_cast<int>(voices_.size());
    voices_.emplace_back();
  }
  voices_[static_cast<size_t>(voice)] = Voice{};
  voices_[static_cast<size_t>(voice)].used = true;
  return voice;
}

Mixer::Voice* Mixer::find(int voice) {
  // Unknown and freed numbers give null, which turns the calls built on this into no-ops. It also
  // keeps a voice freed twice from entering free_ twice.
  if (voice < 0 || static_cast<size_t>(voice) >= voices_.size()) return nullptr;
  Voice& v = voices_[static_cast<size_t>(voice)];
  return v.used ? &v : nullptr;
}

const Mixer::Voice* Mixer::find(int voice) const { return const_cast<Mixer*>(this)->find(voice); }

void Mixer::freeVoice(int voice) {
  if (Voice* v = find(voice)) {
    *v = Voice{};
    free_.push_back(voice);
  }
}

void Mixer::start(int voice, Samples samples, float volume, bool loop) {
  Voice* v = find(voice);
  if (!v) return;
  // Has to be worked out before the next line moves `samples` away.
  v->active = samples && !samples->empty();
  v->samples = std::move(samples);
  v->position = 0;
  v->volume = std::clamp(volume, 0.0f, 1.0f);
  v->loop = loop;
  v->paused = false;
}

void Mixer::stop(int voice) {
  if (Voice* v = find(voice)) {
    v->active = false;
    v->paused = false;
    v->samples.reset();
  }
}

void Mixer::setPaused(int voice, bool paused) {
  if (Voice* v = find(voice)) v->paused = paused;
}

void Mixer::setVolume(int voice, float volume) {
  if (Voice* v = find(voice)) v->volume = std::clamp(volume, 0.0f, 1.0f);
}

bool Mixer::playing(int voice) const {
  const Voice* v = find(voice);
  return v && v->active;
}

void Mixer::stopAllOf(const Samples& samples) {
  for (Voice& v : voices_)
    if (v.used && v.samples == samples) {
      v.active = false;
      v.samples.reset();
    }
}

void Mixer::mix(std::span<int16_t> out) {
  // sum_ only grows to the largest buffer the output asks for, at its first request.
  if (sum_.size() < out.size()) sum_.resize(out.size());
  std::fill_n(sum_.begin(), out.size(), 0);
  for (Voice& v : voices_) {
    if (!v.active || v.paused) continue;
    const std::vector<int16_t>& s = *v.samples;
    // Volume becomes a whole number where 256 is full: 0.5 gives 128, so a sample of 10000 ends as
    // 10000 * 128 / 256 = 5000. Dividing only after the sum keeps the small fractions of quiet
    // voices.
    const int32_t gain = static_cast<int32_t>(std::lround(v.volume * 256.0f));
    size_t i = 0;
    while (i < out.size()) {
      // Copies up to whichever ends first, the output or the clip. A looped clip of 100 samples
      // fills 256 outputs in runs of 100, 100 and 56, and the next call goes on at position 56.
      const size_t n = std::min(out.size() - i, s.size() - v.position);
      for (size_t k = 0; k < n; ++k) sum_[i + k] += s[v.position + k] * gain;
      i += n;
      v.position += n;
      if (v.position < s.size()) continue;
      v.position = 0;
      if (!v.loop) {
        v.active = false;
        break;
      }
    }
  }
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<int16_t>(std::clamp(sum_[i] / 256, -32768, 32767));
}

}  // namespace engine::audio
