/*
 * Simulates playback with arithmetic alone: a clip is just a name, an id and a length, and a
 * player is a position that advance moves towards that length. Nothing ends between calls to
 * advance, so isPlaying and playingCount change with the caller's clock and give the same result
 * on every run. History entries are stamped with that same clock, now_.
 */
#include "engine/platform/HeadlessAudioDevice.h"

#include <cmath>

#include "engine/audio/Wav.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace engine {

AudioClip HeadlessAudioDevice::addClip(const std::string& name, std::span<const int16_t> mono, int sampleRate) {
  if (sampleRate <= 0) {
    logWarn("sound \"" + name + "\": sample rate " + std::to_string(sampleRate) + " is not usable");
    return {};
  }
  AudioClip& clip = clips_[name];
  // A name registered again keeps its id and only changes its length. Players hold a copy of the
  // clip, so one already playing keeps the old length.
  if (!clip) clip.id = nextClip_++;
  clip.name = name;
  clip.length = static_cast<float>(mono.size()) / static_cast<float>(sampleRate);
  return clip;
}

AudioClip HeadlessAudioDevice::loadClip(const std::string& name, const std::filesystem::path& file) {
  const auto bytes = readFileBytes(file);
  if (!bytes) {
    logWarn("sound \"" + name + "\": cannot read " + file.string());
    return {};
  }
  // Decoding comes before the clips_ lookup, so a bad file neither creates an entry nor alters an
  // existing clip of that name.
  const auto wav = audio::decodeWav(*bytes);
  if (!wav) {
    logWarn("sound \"" + name + "\": " + file.string() + " is not a PCM WAV file");
    return {};
  }
  AudioClip& clip = clips_[name];
  if (!clip) clip.id = nextClip_++;
  clip.name = name;
  clip.length = wav->duration();
  return clip;
}

AudioClip HeadlessAudioDevice::findClip(const std::string& name) const {
  const auto it = clips_.find(name);
  return it == clips_.end() ? AudioClip{} : it->second;
}

AudioPlayerId HeadlessAudioDevice::createPlayer() {
  const AudioPlayerId id = nextPlayer_++;
  players_[id] = Player{};
  return id;
}

void HeadlessAudioDevice::destroyPlayer(AudioPlayerId player) { players_.erase(player); }

void HeadlessAudioDevice::play(AudioPlayerId player, const AudioClip& clip, float volume, bool loop) {
  const auto it = players_.find(player);
  if (it == players_.end()) return;
  Player& p = it->second;
  p.clip = clip;
  p.volume = volume;
  p.loop = loop;
  p.paused = false;
  p.position = 0;
  // The empty clip, or one without samples, is silence that is over as soon as it starts.
  p.sounding = clip && clip.length > 0;
  // Recorded even when the clip is empty, so a request for an unknown sound is visible too; calls
  // for unknown players returned above and leave no record.
  history_.push_back({player, clip ? clip.name : std::string(), volume, loop, now_});
}

void HeadlessAudioDevice::stop(AudioPlayerId player) {
  if (const auto it = players_.find(player); it != players_.end()) {
    it->second.sounding = false;
    it->second.paused = false;
  }
}

void HeadlessAudioDevice::pause(AudioPlayerId player) {
  // Pausing a player that is not sounding does nothing, so no stale pause is left on it.
  if (const auto it = players_.find(player); it != players_.end() && it->second.sounding) it->second.paused = true;
}

void HeadlessAudioDevice::resume(AudioPlayerId player) {
  if (const auto it = players_.find(player); it != players_.end()) it->second.paused = false;
}

void HeadlessAudioDevice::setVolume(AudioPlayerId player, float volume) {
  if (const auto it = players_.find(player); it != players_.end()) it->second.volume = volume;
}

bool HeadlessAudioDevice::isPlaying(AudioPlayerId player) const {
  const auto it = players_.find(player);
  return it != players_.end() && it->second.sounding && !it->second.paused;
}

void HeadlessAudioDevice::advance(float dt) {
  if (dt <= 0) return;
  now_ += dt;
  // The clock has already moved: suspension freezes positions, while now_ goes on counting.
  if (suspended_) return;
  for (auto& [id, p] : players_) {
    if (!p.sounding || p.paused) continue;
    p.position += dt;
    if (p.position < p.clip.length) continue;
    // The overshoot is kept so that loops do not drift: in a 2 s clip, position 1.9 plus 0.25
    // gives 2.15 and wraps to 0.15. The length cannot be 0 here, since play marks such a clip as
    // not sounding.
    if (p.loop) p.position = std::fmod(p.position, static_cast<double>(p.clip.length));
    else p.sounding = false;
  }
}

int HeadlessAudioDevice::playingCount() const {
  int n = 0;
  for (const auto& [id, p] : players_) n += (p.sounding && !p.paused) ? 1 : 0;
  return n;
}

std::string HeadlessAudioDevice::playingClip(AudioPlayerId player) const {
  const auto it = players_.find(player);
  // A paused player still reports its clip's name, although isPlaying is false for it.
  return it != players_.end() && it->second.sounding ? it->second.clip.name : std::string();
}

float HeadlessAudioDevice::volume(AudioPlayerId player) const {
  const auto it = players_.find(player);
  return it == players_.end() ? 0.0f : it->second.volume;
}

}  // namespace engine
