// The sound output the platform provides; the headless one is silent.
#pragma once

namespace engine {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
};

class SilentAudioDevice final : public AudioDevice {};

}  // namespace engine
