/*
 * Keeps its own records of clips and players, under ids of its own, so that what the engine was
 * given before the real device arrived still works afterwards. Until real_ is set, calls only
 * update these records; from then on they are also passed to real_, with ids translated by
 * realClip and Player::real. The switch happens once, in takeOver, reached through ready, which
 * advance polls, or through waitUntilReady. The future gives its result a single time, so valid()
 * is checked before it is touched.
 */
#include "engine/platform/DeferredAudioDevice.h"

#include <chrono>

#include "engine/core/Log.h"
#include "engine/platform/HeadlessAudioDevice.h"

namespace engine {

DeferredAudioDevice::DeferredAudioDevice(std::future<Arrival> coming, const std::vector<std::string>& promised)
    : coming_(std::move(coming)) {
  // Promised names get ids at once, with length 0, so findClip returns a clip that tests true and
  // a loop of it can be requested before its samples exist.
  for (const std::string& name : promised) entry(name);
}

DeferredAudioDevice::~DeferredAudioDevice() {
  // Waiting on a future already emptied by get() is undefined, hence the valid() test.
  if (coming_.valid()) coming_.wait();
}

bool DeferredAudioDevice::ready() {
  // A zero timeout only asks for the state, so receive() runs when get() will not block.
  if (!real_ && coming_.valid() && coming_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
    takeOver(receive());
  return real_ != nullptr;
}

void DeferredAudioDevice::waitUntilReady() {
  if (!real_ && coming_.valid()) takeOver(receive());
}

void DeferredAudioDevice::abandon() {
  if (real_ || !coming_.valid()) return;
  // The get() inside receive empties coming_, so later calls of ready() find nothing to take over
  // and real_ stays null.
  const Arrival late = receive();
  if (!late.note.empty()) logInfo(late.note + "; closing, so not used");
}

DeferredAudioDevice::Arrival DeferredAudioDevice::receive() {
  try {
    // get() rethrows what the other thread threw, and a broken promise shows up as
    // std::future_error, so both end in the catch.
    return coming_.get();
  } catch (const std::exception& e) {
    // Whatever went wrong over there, the game goes on without sound.
    Arrival silent;
    silent.note = std::string("the sound device did not come (") + e.what() + "): the game runs silent";
    return silent;
  }
}

// The order matters: the arrival's clips go in first so that findClip can resolve the promised
// names, every clip gets its real counterpart before a player uses it, and suspension comes last
// so that it also holds the loops started here.
void DeferredAudioDevice::takeOver(Arrival arrival) {
  real_ = arrival.device ? std::move(arrival.device) : std::make_unique<HeadlessAudioDevice>();
  if (!arrival.note.empty()) logInfo(arrival.note);
  for (const Samples& s : arrival.clips) {
    real_->addClip(s.name, s.mono, s.sampleRate);
    entry(s.name);
  }
  // What the game set up meanwhile: its own clips, then its players.
  for (Clip& c : clips_) {
    // Registered after the arrival's clips, so the game's own samples replace an arrived clip of
    // the same name.
    if (!c.pcm.empty()) c.real = real_->addClip(c.name, c.pcm, c.sampleRate);
    else if (!c.file.empty()) c.real = real_->loadClip(c.name, c.file);
    else c.real = real_->findClip(c.name);
    if (c.real) c.length = c.real.length;
    c.pcm = {};
    // Assigning an empty list may keep the capacity; this asks for the memory back.
    c.pcm.shrink_to_fit();
  }
  for (auto& [id, p] : players_) {
    p.real = real_->createPlayer();
    real_->setVolume(p.real, p.volume);
    if (p.wanted && p.loop) {
      real_->play(p.real, realClip(p.clip), p.volume, true);
      // play() starts the clip sounding, so an earlier pause has to be put back after it.
      if (p.paused) real_->pause(p.real);
    }
  }
  if (suspended_) real_->setSuspended(true);
}

// The id is the size after growing: the first name gets 1 and sits at clips_[0]. Growing can move
// the elements, so callers take a Clip reference only after this returns.
int DeferredAudioDevice::entry(const std::string& name) {
  if (const auto it = byName_.find(name); it != byName_.end()) return it->second;
  clips_.emplace_back();
  clips_.back().name = name;
  const int id = static_cast<int>(clips_.size());
  byName_[name] = id;
  return id;
}

AudioClip DeferredAudioDevice::ours(int id) const {
  if (id <= 0 || static_cast<size_t>(id) > clips_.size()) return {};
  const Clip& c = clips_[static_cast<size_t>(id) - 1];
  // Once the device is there, a clip it could not make is no clip.
  if (real_ && !c.real) return {};
  return {id, c.name, c.length};
}

AudioClip DeferredAudioDevice::realClip(int id) const {
  if (id <= 0 || static_cast<size_t>(id) > clips_.size()) return {};
  return clips_[static_cast<size_t>(id) - 1].real;
}

const DeferredAudioDevice::Player* DeferredAudioDevice::find(AudioPlayerId id) const {
  const auto it = players_.find(id);
  return it == players_.end() ? nullptr : &it->second;
}

AudioClip DeferredAudioDevice::addClip(const std::string& name, std::span<const int16_t> mono, int sampleRate) {
  const int id = entry(name);
  Clip& c = clips_[static_cast<size_t>(id) - 1];
  if (real_) {
    c.real = real_->addClip(name, mono, sampleRate);
    c.length = c.real.length;
  } else {
    // Copied, because the span's memory belongs to the caller and the arrival may come long after
    // this call.
    c.pcm.assign(mono.begin(), mono.end());
    c.sampleRate = sampleRate;
    // The last source given wins: takeOver looks at pcm before file, so addClip clears the file
    // and loadClip clears the samples.
    c.file.clear();
    c.length = sampleRate > 0 ? static_cast<float>(mono.size()) / static_cast<float>(sampleRate) : 0;
  }
  return ours(id);
}

AudioClip DeferredAudioDevice::loadClip(const std::string& name, const std::filesystem::path& file) {
  const int id = entry(name);
  Clip& c = clips_[static_cast<size_t>(id) - 1];
  if (real_) {
    c.real = real_->loadClip(name, file);
    c.length = c.real.length;
  } else {
    c.file = file;
    c.pcm.clear();
    c.length = 0;  // known once the device has read it
  }
  return ours(id);
}

AudioClip DeferredAudioDevice::findClip(const std::string& name) const {
  const auto it = byName_.find(name);
  if (it != byName_.end()) return ours(it->second);
  return {};
}

AudioPlayerId DeferredAudioDevice::createPlayer() {
  const AudioPlayerId id = nextPlayer_++;
  Player& p = players_[id];
  if (real_) p.real = real_->createPlayer();
  return id;
}

void DeferredAudioDevice::destroyPlayer(AudioPlayerId player) {
  const auto it = players_.find(player);
  if (it == players_.end()) return;
  if (real_) real_->destroyPlayer(it->second.real);
  players_.erase(it);
}

void DeferredAudioDevice::play(AudioPlayerId player, const AudioClip& clip, float volume, bool loop) {
  const auto it = players_.find(player);
  if (it == players_.end()) return;
  Player& p = it->second;
  p.clip = clip.id;
  p.volume = volume;
  p.loop = loop;
  p.paused = false;
  if (real_) {
    // A short sound played before the arrival leaves wanted false, which also cancels a loop the
    // player had waiting.
    p.wanted = true;
    real_->play(p.real, realClip(clip.id), volume, loop);
  } else {
    // Only a loop is still worth hearing when the device comes.
    p.wanted = loop && clip;
  }
}

void DeferredAudioDevice::stop(AudioPlayerId player) {
  const auto it = players_.find(player);
  if (it == players_.end()) return;
  it->second.wanted = false;
  if (real_) real_->stop(it->second.real);
}

void DeferredAudioDevice::pause(AudioPlayerId player) {
  const auto it = players_.find(player);
  if (it == players_.end()) return;
  it->second.paused = true;
  if (real_) real_->pause(it->second.real);
}

void DeferredAudioDevice::resume(AudioPlayerId player) {
  const auto it = players_.find(player);
  if (it == players_.end()) return;
  it->second.paused = false;
  if (real_) real_->resume(it->second.real);
}

void DeferredAudioDevice::setVolume(AudioPlayerId player, float volume) {
  const auto it = players_.find(player);
  if (it == players_.end()) return;
  it->second.volume = volume;
  if (real_) real_->setVolume(it->second.real, volume);
}

bool DeferredAudioDevice::isPlaying(AudioPlayerId player) const {
  const Player* p = find(player);
  if (!p) return false;
  if (real_) return real_->isPlaying(p->real);
  return p->wanted && !p->paused && !suspended_;
}

void DeferredAudioDevice::setSuspended(bool suspended) {
  suspended_ = suspended;
  if (real_) real_->setSuspended(suspended);
}

void DeferredAudioDevice::advance(float dt) {
  // The call that takes the device over also passes it this frame's dt.
  if (ready()) real_->advance(dt);
}

}  // namespace engine
