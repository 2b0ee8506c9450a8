#include "frontends/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/Wav.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace frontend {

namespace {
// Set by chooseDriver() before the sound thread starts, read there afterwards.
bool g_noCard = false;

std::string whyNoSound() {
  return g_noCard ? std::string("no sound card, and no sound server: ") + SDL_GetError() : SDL_GetError();
}
}  // namespace

void SdlAudioDevice::chooseDriver() {
  const char* chosen = std::getenv("SDL_AUDIODRIVER");
  if ((chosen && *chosen) || SDL_GetHint(SDL_HINT_AUDIODRIVER)) return;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ec))
    if (entry.path().filename().string().rfind("pcmC", 0) == 0) return;  // a card: SDL's own order
  // SDL's order without ALSA: a sound server still plays where the kernel has no card.
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "pulseaudio,pipewire,sndio,dsp");
  g_noCard = true;
}

// Once a device is open, SDL's sound system is left running until the process ends: stopping
// it waits on its ALSA card watcher, which sleeps in steps of 100 ms, and the game's exit
// would wait with it.
std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = whyNoSound();
    return nullptr;
  }
  auto device = std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice());
  // Small buffers: a tap's sound should follow the tap at once, and closing the device waits
  // for at most one of them. Mixed in mono 16-bit (every sound of the game is mono; SDL
  // spreads the mix over the speakers itself); the rate may be what the device likes.
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &SdlAudioDevice::fill;
  want.userdata = device.get();
  SDL_AudioSpec have{};
  device->id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device->id_ == 0 || have.freq <= 0) {
    error = whyNoSound();
    if (device->id_ != 0) SDL_CloseAudioDevice(device->id_);
    device->id_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);  // nothing of it stays awake in a silent game
    return nullptr;
  }
  device->rate_ = have.freq;
  SDL_PauseAudioDevice(device->id_, 0);
  return device;
}

SdlAudioDevice::~SdlAudioDevice() {
  if (id_ != 0) SDL_CloseAudioDevice(id_);
}

void SDLCALL SdlAudioDevice::fill(void* self, Uint8* stream, int bytes) {
  auto* device = static_cast<SdlAudioDevice*>(self);
  // SDL holds the device's lock around this call.
  device->mixer_.mix({reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / sizeof(int16_t)});
}

std::vector<int16_t> SdlAudioDevice::resample(std::span<const int16_t> mono, int sampleRate) const {
  if (sampleRate == rate_) return {mono.begin(), mono.end()};
  // Linear interpolation (the music is made at half rate), once per clip, not while mixing.
  const double step = static_cast<double>(sampleRate) / static_cast<double>(rate_);
  const auto frames = static_cast<size_t>(static_cast<double>(mono.size()) / step);
  std::vector<int16_t> out(frames);
  for (size_t f = 0; f < frames; ++f) {
    const double pos = static_cast<double>(f) * step;
    const size_t i = std::min(static_cast<size_t>(pos), mono.size() - 1);
    const double frac = pos - static_cast<double>(i);
    const double a = mono[i], b = i + 1 < mono.size() ? mono[i + 1] : mono[i];
    out[f] = static_cast<int16_t>(a + (b - a) * frac);
  }
  return out;
}

engine::AudioClip SdlAudioDevice::store(const std::string& name, std::vector<int16_t> pcm) {
  auto samples = std::make_shared<const std::vector<int16_t>>(std::move(pcm));
  auto it = clips_.find(name);
  if (it != clips_.end()) {
    // Replacing a clip: no voice may go on playing the old samples.
    Lock lock(id_);
    mixer_.stopAllOf(it->second.samples);
  } else {
    it = clips_.emplace(name, Clip{}).first;
    it->second.info.id = nextClip_++;
    it->second.info.name = name;
  }
  it->second.info.length = static_cast<float>(samples->size()) / static_cast<float>(rate_);
  it->second.samples = samples;
  samplesById_[it->second.info.id] = std::move(samples);
  return it->second.info;
}

engine::AudioClip SdlAudioDevice::addClip(const std::string& name, std::span<const int16_t> mono, int sampleRate) {
  if (sampleRate <= 0 || mono.empty()) {
    engine::logWarn("sound \"" + name + "\" has no samples to play");
    return {};
  }
  return store(name, resample(mono, sampleRate));
}

engine::AudioClip SdlAudioDevice::loadClip(const std::string& name, const std::filesystem::path& file) {
  const auto bytes = engine::readFileBytes(file);
  const auto wav = bytes ? engine::audio::decodeWav(*bytes) : std::nullopt;
  if (!wav || wav->samples.empty()) {
    engine::logWarn("sound \"" + name + "\": cannot load " + file.string() + " (not a readable PCM WAV file)");
    return {};
  }
  if (wav->channels == 1) return addClip(name, wav->samples, wav->sampleRate);
  // Two channels: heard in mono, like every other sound of the game.
  std::vector<int16_t> mono(wav->samples.size() / 2);
  for (size_t f = 0; f < mono.size(); ++f)
    mono[f] = static_cast<int16_t>((wav->samples[2 * f] + wav->samples[2 * f + 1]) / 2);
  return addClip(name, mono, wav->sampleRate);
}

engine::AudioClip SdlAudioDevice::findClip(const std::string& name) const {
  const auto it = clips_.find(name);
  return it == clips_.end() ? engine::AudioClip{} : it->second.info;
}

engine::AudioPlayerId SdlAudioDevice::createPlayer() {
  const engine::AudioPlayerId id = nextPlayer_++;
  Lock lock(id_);
  players_[id] = Player{mixer_.addVoice(), false};
  return id;
}

void SdlAudioDevice::destroyPlayer(engine::AudioPlayerId player) {
  const auto it = players_.find(player);
  if (it == players_.end()) return;
  {
    Lock lock(id_);
    mixer_.freeVoice(it->second.voice);
  }
  players_.erase(it);
}

void SdlAudioDevice::play(engine::AudioPlayerId player, const engine::AudioClip& clip, float volume, bool loop) {
  const auto it = players_.find(player);
  if (it == players_.end()) return;
  Player& p = it->second;
  p.paused = false;
  const auto samples = samplesById_.find(clip.id);
  Lock lock(id_);
  if (!clip || samples == samplesById_.end()) {
    mixer_.stop(p.voice);  // the empty clip: silence
    return;
  }
  mixer_.start(p.voice, samples->second, volume, loop);
  if (suspended_) mixer_.setPaused(p.voice, true);
}

void SdlAudioDevice::stop(engine::AudioPlayerId player) {
  if (const auto it = players_.find(player); it != players_.end()) {
    it->second.paused = false;
    Lock lock(id_);
    mixer_.stop(it->second.voice);
  }
}

void SdlAudioDevice::pause(engine::AudioPlayerId player) {
  if (const auto it = players_.find(player); it != players_.end()) {
    it->second.paused = true;
    Lock lock(id_);
    mixer_.setPaused(it->second.voice, true);
  }
}

void SdlAudioDevice::resume(engine::AudioPlayerId player) {
  if (const auto it = players_.find(player); it != players_.end()) {
    it->second.paused = false;
    Lock lock(id_);
    if (!suspended_) mixer_.setPaused(it->second.voice, false);
  }
}

void SdlAudioDevice::setVolume(engine::AudioPlayerId player, float volume) {
  if (const auto it = players_.find(player); it != players_.end()) {
    Lock lock(id_);
    mixer_.setVolume(it->second.voice, volume);
  }
}

bool SdlAudioDevice::isPlaying(engine::AudioPlayerId player) const {
  // A voice held by the suspended device still counts as playing: its clip is not over.
  const auto it = players_.find(player);
  if (it == players_.end() || it->second.paused) return false;
  Lock lock(id_);
  return mixer_.playing(it->second.voice);
}

void SdlAudioDevice::setSuspended(bool suspended) {
  if (suspended == suspended_) return;
  suspended_ = suspended;
  Lock lock(id_);
  for (const auto& [id, p] : players_)
    if (!p.paused) mixer_.setPaused(p.voice, suspended);
}

}  // namespace frontend
