/*
 * Passes a node's sound controls on to a device player that the first play() creates and
 * onDestroy() gives back. While player_ is 0 the other controls leave the device alone.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

AudioDevice& AudioSource::device() const { return engine().audio(); }

void AudioSource::setVolume(float volume) {
  // Kept even without a player, since play() hands the stored volume to the device.
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (player_) device().setVolume(player_, volume_);
}

void AudioSource::play() {
  if (!player_) player_ = device().createPlayer();
  // A new serial makes tickets for the player's previous sound stop matching.
  ++playSerial_;
  device().play(player_, clip_, volume_, loop_);
}

void AudioSource::stop() {
  if (player_) device().stop(player_);
}

void AudioSource::pause() {
  if (player_) device().pause(player_);
}

void AudioSource::unPause() {
  if (player_) device().resume(player_);
}

bool AudioSource::isPlaying() const { return player_ && device().isPlaying(player_); }

void AudioSource::start() {
  if (playOnAwake_) play();
}

void AudioSource::onDestroy() {
  if (player_) device().destroyPlayer(player_);
  player_ = 0;
}

}  // namespace engine
