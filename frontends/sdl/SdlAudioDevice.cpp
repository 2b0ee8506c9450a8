#include "frontends/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace frontend {
namespace {

int mixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// Length of a chunk in the device's format.
float chunkSeconds(const Mix_Chunk* chunk) {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (!chunk || !Mix_QuerySpec(&rate, &format, &channels) || rate <= 0 || channels <= 0) return 0;
  const int bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
  return static_cast<float>(chunk->alen) / static_cast<float>(rate * channels * bytesPerSample);
}

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // Small buffers: a tap's sound should follow the tap at once. The format must stay 16-bit
  // (clips are converted to it here); the rate may be what the device likes. Mixed in mono:
  // every sound of the game is mono, and SDL spreads the mix over the speakers itself, so
  // the clips kept in memory are half the size they would be in stereo.
  if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 1, 1024, nullptr, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  if (format != AUDIO_S16SYS || rate <= 0 || channels <= 0) {
    error = "the sound device wants a sample format other than 16-bit";
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(0);
  auto device = std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice());
  device->rate_ = rate;
  device->channels_ = channels;
  return device;
}

SdlAudioDevice::~SdlAudioDevice() {
  Mix_HaltChannel(-1);
  for (auto& [name, clip] : clips_) Mix_FreeChunk(clip.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

engine::AudioClip SdlAudioDevice::store(const std::string& name, Mix_Chunk* chunk) {
  auto it = clips_.find(name);
  if (it != clips_.end()) {
    // Replacing a clip: no channel may go on reading the old samples.
    for (int ch = 0; ch < channelCount_; ++ch)
      if (Mix_GetChunk(ch) == it->second.chunk) Mix_HaltChannel(ch);
    Mix_FreeChunk(it->second.chunk);
    it->second.pcm.reset();
  } else {
    it = clips_.emplace(name, Clip{}).first;
    it->second.info.id = nextClip_++;
    it->second.info.name = name;
  }
  it->second.chunk = chunk;
  it->second.info.length = chunkSeconds(chunk);
  chunksById_[it->second.info.id] = chunk;
  return it->second.info;
}

engine::AudioClip SdlAudioDevice::addClip(const std::string& name, std::span<const int16_t> mono, int sampleRate) {
  if (sampleRate <= 0 || mono.empty()) {
    engine::logWarn("sound \"" + name + "\" has no samples to play");
    return {};
  }
  // Converted here to the device's rate and channels, so the mixer plays the samples as
  // they are (the mixer's own converter costs more than all the synthesis at start-up).
  const size_t channels = static_cast<size_t>(channels_);
  // Linear interpolation when the rates differ (the music is made at half rate).
  const float step = static_cast<float>(sampleRate) / static_cast<float>(rate_);
  const size_t frames = sampleRate == rate_ ? mono.size() : static_cast<size_t>(static_cast<float>(mono.size()) / step);
  auto pcm = std::make_unique<std::vector<int16_t>>(frames * channels);
  int16_t* out = pcm->data();
  auto sampleAt = [&](size_t f) -> int16_t {
    if (sampleRate == rate_) return mono[f];
    const float pos = static_cast<float>(f) * step;
    const size_t i = std::min(static_cast<size_t>(pos), mono.size() - 1);
    const float frac = pos - static_cast<float>(i);
    const float a = mono[i], b = i + 1 < mono.size() ? mono[i + 1] : mono[i];
    return static_cast<int16_t>(a + (b - a) * frac);
  };
  if (channels == 2) {
    for (size_t f = 0; f < frames; ++f) out[2 * f] = out[2 * f + 1] = sampleAt(f);
  } else {
    for (size_t f = 0; f < frames; ++f)
      for (size_t c = 0; c < channels; ++c) *out++ = sampleAt(f);
  }
  Mix_Chunk* chunk =
      Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(pcm->data()), static_cast<Uint32>(pcm->size() * sizeof(int16_t)));
  if (!chunk) {
    engine::logWarn("sound \"" + name + "\": the mixer refused it (" + Mix_GetError() + ")");
    return {};
  }
  engine::AudioClip clip = store(name, chunk);
  clips_[name].pcm = std::move(pcm);
  return clip;
}

engine::AudioClip SdlAudioDevice::loadClip(const std::string& name, const std::filesystem::path& file) {
  Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
  if (!chunk) {
    engine::logWarn("sound \"" + name + "\": cannot load " + file.string() + " (" + Mix_GetError() + ")");
    return {};
  }
  return store(name, chunk);
}

engine::AudioClip SdlAudioDevice::findClip(const std::string& name) const {
  const auto it = clips_.find(name);
  return it == clips_.end() ? engine::AudioClip{} : it->second.info;
}

int SdlAudioDevice::takeChannel() {
  if (!freeChannels_.empty()) {
    const int ch = freeChannels_.back();
    freeChannels_.pop_back();
    return ch;
  }
  // Grow the mixer in steps; channels are cheap and the pool keeps most of them.
  if (channelCount_ == Mix_AllocateChannels(-1)) {
    Mix_AllocateChannels(channelCount_ + 8);
    if (suspended_) Mix_Pause(-1);
  }
  return channelCount_++;
}

const SdlAudioDevice::Player* SdlAudioDevice::find(engine::AudioPlayerId id) const {
  const auto it = players_.find(id);
  return it == players_.end() ? nullptr : &it->second;
}

engine::AudioPlayerId SdlAudioDevice::createPlayer() {
  const engine::AudioPlayerId id = nextPlayer_++;
  players_[id] = Player{takeChannel(), false};
  return id;
}

void SdlAudioDevice::destroyPlayer(engine::AudioPlayerId player) {
  const auto it = players_.find(player);
  if (it == players_.end()) return;
  Mix_HaltChannel(it->second.channel);
  freeChannels_.push_back(it->second.channel);
  players_.erase(it);
}

void SdlAudioDevice::play(engine::AudioPlayerId player, const engine::AudioClip& clip, float volume, bool loop) {
  const auto it = players_.find(player);
  if (it == players_.end()) return;
  Player& p = it->second;
  Mix_HaltChannel(p.channel);
  p.paused = false;
  const auto chunk = chunksById_.find(clip.id);
  if (!clip || chunk == chunksById_.end()) return;  // the empty clip: silence
  Mix_Volume(p.channel, mixVolume(volume));
  if (Mix_PlayChannel(p.channel, chunk->second, loop ? -1 : 0) < 0)
    engine::logWarn("sound \"" + clip.name + "\" did not start: " + Mix_GetError());
  else if (suspended_) Mix_Pause(p.channel);
}

void SdlAudioDevice::stop(engine::AudioPlayerId player) {
  if (const auto it = players_.find(player); it != players_.end()) {
    Mix_HaltChannel(it->second.channel);
    it->second.paused = false;
  }
}

void SdlAudioDevice::pause(engine::AudioPlayerId player) {
  if (const auto it = players_.find(player); it != players_.end()) {
    it->second.paused = true;
    Mix_Pause(it->second.channel);
  }
}

void SdlAudioDevice::resume(engine::AudioPlayerId player) {
  if (const auto it = players_.find(player); it != players_.end()) {
    it->second.paused = false;
    if (!suspended_) Mix_Resume(it->second.channel);
  }
}

void SdlAudioDevice::setVolume(engine::AudioPlayerId player, float volume) {
  if (const Player* p = find(player)) Mix_Volume(p->channel, mixVolume(volume));
}

bool SdlAudioDevice::isPlaying(engine::AudioPlayerId player) const {
  // A channel held by the suspended device still counts as playing: its clip is not over.
  const Player* p = find(player);
  return p && !p->paused && Mix_Playing(p->channel) != 0;
}

void SdlAudioDevice::setSuspended(bool suspended) {
  if (suspended == suspended_) return;
  suspended_ = suspended;
  if (suspended) {
    Mix_Pause(-1);
    return;
  }
  for (const auto& [id, p] : players_)
    if (!p.paused) Mix_Resume(p.channel);
}

}  // namespace frontend
