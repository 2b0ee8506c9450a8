// WAV (RIFF, 16-bit PCM) encoding and decoding in memory, and writing clips to disk.
// Decoding checks every length against the data, so a broken file gives nullopt, never a crash.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace engine::audio {

struct WavData {
  int sampleRate = 0;
  int channels = 0;
  std::vector<int16_t> samples;  ///< interleaved when there are two channels
  /// Seconds of sound.
  float duration() const {
    return sampleRate > 0 && channels > 0
               ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate * channels)
               : 0.0f;
  }
};

/// A complete WAV file of 16-bit PCM.
std::vector<uint8_t> encodeWav(std::span<const int16_t> samples, int sampleRate, int channels = 1);
/// Reads 16-bit or 8-bit PCM WAV (mono or stereo); nullopt for anything else or a damaged file.
std::optional<WavData> decodeWav(std::span<const uint8_t> bytes);
/// Writes a mono clip as a WAV file (atomically); false when it cannot.
bool writeWav(const std::filesystem::path& file, std::span<const int16_t> samples, int sampleRate);

}  // namespace engine::audio
