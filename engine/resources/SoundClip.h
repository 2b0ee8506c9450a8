// A sound by resource path ("Audios/button"): either samples made in code (the audio
// module registers its generated clips with Resources) or a file under assets/.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct SoundClip {
  std::string path;  ///< resource path, "Audios/button"
  int sampleRate = 44100;
  int channels = 1;
  std::vector<float> samples;  ///< interleaved, -1..1; empty for a clip read from `file`
  std::filesystem::path file;  ///< the file under assets/, when the clip is one

  /// Length in seconds of the samples (0 for a file clip; the player knows those).
  float duration() const {
    if (sampleRate <= 0 || channels <= 0) return 0;
    return static_cast<float>(samples.size()) / static_cast<float>(sampleRate * channels);
  }
};

}  // namespace engine
