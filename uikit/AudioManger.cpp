#include "uikit/AudioManger.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace tarnvale {
namespace {

std::unique_ptr<AudioManger>& instanceSlot() {
  static std::unique_ptr<AudioManger> instance;
  return instance;
}

// A clip made in code as float samples, as the device's mono 16-bit PCM.
std::vector<int16_t> toMonoPcm(const engine::SoundClip& clip) {
  const size_t channels = static_cast<size_t>(clip.channels);
  std::vector<int16_t> out(clip.samples.size() / channels);
  for (size_t i = 0; i < out.size(); ++i) {
    float s = 0;
    for (size_t c = 0; c < channels; ++c) s += clip.samples[i * channels + c];
    s = std::clamp(s / static_cast<float>(channels), -1.0f, 1.0f);
    out[i] = static_cast<int16_t>(std::lround(s * 32767.0f));
  }
  return out;
}

}  // namespace

// --- MonoStub -------------------------------------------------------------------------

void MonoStub::waitUntil(std::function<bool()> done, std::function<void()> then) {
  waits_.push_back({std::move(done), std::move(then)});
}

void MonoStub::update(float /*dt*/) {
  // Waits added by a callback are checked from the next frame; the list is never changed
  // while it is walked.
  std::vector<Wait> current;
  current.swap(waits_);
  std::vector<Wait> kept;
  for (Wait& w : current) {
    if (w.done()) {
      if (w.then) w.then();
    } else {
      kept.push_back(std::move(w));
    }
  }
  kept.insert(kept.end(), std::make_move_iterator(waits_.begin()), std::make_move_iterator(waits_.end()));
  waits_.swap(kept);
}

void MonoStub::onDestroy() {
  waits_.clear();
  // The sound player's own object going (the engine shutting down) ends the sound player:
  // the next getInstance() builds a new one under whatever engine is running then.
  auto& instance = instanceSlot();
  if (instance && instance->audioPlayObject == node().handle()) instance.reset();
}

// --- AudioManger ------------------------------------------------------------------------

AudioManger& AudioManger::getInstance() {
  auto& instance = instanceSlot();
  if (!instance) instance.reset(new AudioManger());
  return *instance;
}

void AudioManger::resetInstance() {
  auto& instance = instanceSlot();
  if (!instance) return;
  const std::unique_ptr<AudioManger> old = std::move(instance);
  // Pending waits point at the old instance: drop them before it goes.
  if (MonoStub* s = old->stub()) s->clear();
  if (engine::Node* object = old->audioPlayObject.get()) object->destroy();
}

AudioManger::AudioManger() {
  engine::Engine& engine = engine::Engine::current();
  engine::Node* object = engine.world().createNode("audioPlayObject");
  object->setPersistent(true);
  object->addComponent<MonoStub>();
  audioPlayObject = object->handle();
  isSound = engine.settings().getInt("is_sound", 1) == 1;
  isMusic = engine.settings().getInt("is_music", 1) == 1;
}

MonoStub* AudioManger::stub() const {
  engine::Node* object = audioPlayObject.get();
  return object ? object->getComponent<MonoStub>() : nullptr;
}

engine::AudioSource* AudioManger::PlaySound(const std::string& soundPath, float volume) {
  if (!isSound) return nullptr;
  engine::Node* object = audioPlayObject.get();
  if (!object || object->destroyPending()) {
    engine::logWarn("sound \"" + soundPath + "\" not played: the sound player's object is gone");
    return nullptr;
  }

  engine::AudioSource* source = nullptr;
  while (!source && !_soundSourcesList.empty()) {
    source = _soundSourcesList.front().get();
    _soundSourcesList.erase(_soundSourcesList.begin());
  }
  if (!source) source = object->world().createNode("AudioSource", object)->addComponent<engine::AudioSource>();

  engine::logDebug("sound " + soundPath);
  source->setClip(clipFor(soundPath));
  source->setPlayOnAwake(false);
  source->setLoop(false);
  source->setVolume(volume > 0 ? volume : 1);
  source->play();
  WaitPlayEnd(source);
  return source;
}

void AudioManger::WaitPlayEnd(engine::AudioSource* audioSource, std::function<void()> action) {
  MonoStub* s = stub();
  if (!audioSource || !s) return;
  engine::ComponentRef<engine::AudioSource> ref(audioSource);
  s->waitUntil(
      [ref] {
        const engine::AudioSource* source = ref.get();
        return !source || !source->isPlaying();
      },
      [this, ref, action = std::move(action)] {
        if (action) action();
        recoverSource(ref.get());
      });
}

void AudioManger::recoverSource(engine::AudioSource* audioSource) {
  if (!audioSource) return;
  std::erase_if(_soundSourcesList, [](const auto& ref) { return !ref; });
  const bool alreadyIdle = std::any_of(_soundSourcesList.begin(), _soundSourcesList.end(),
                                       [audioSource](const auto& ref) { return ref.get() == audioSource; });
  if (alreadyIdle) return;
  if (static_cast<int>(_soundSourcesList.size()) < maxSourceCount) _soundSourcesList.emplace_back(audioSource);
  else audioSource->node().destroy();
}

engine::AudioClip AudioManger::clipFor(const std::string& name) {
  if (const auto it = _audioClips.find(name); it != _audioClips.end()) return it->second;

  engine::Engine& engine = engine::Engine::current();
  const std::string path = "Audios/" + name;
  // Clips synthesised at start-up are on the device already; otherwise the resources know
  // a clip made in code or a file under the assets (and log a missing one, once).
  engine::AudioClip clip = engine.audio().findClip(path);
  if (!clip) {
    if (const auto sound = engine.resources().sound(path)) {
      if (!sound->file.empty()) {
        clip = engine.audio().loadClip(path, sound->file);
      } else if (sound->channels == 1 || sound->channels == 2) {
        clip = engine.audio().addClip(path, toMonoPcm(*sound), sound->sampleRate);
      }
    }
  }
  // Cached also when missing, so a name without a clip is looked up only once.
  _audioClips[name] = clip;
  return clip;
}

}  // namespace tarnvale
