/*
 * Packs 16-bit samples into the bytes of a WAV file and parses such bytes back. Numbers are put
 * together byte by byte, low byte first, so the result does not depend on the machine's byte
 * order. Decoding walks the chunks, skips the ones it does not know, needs the format before the
 * data and returns at the first data chunk.
 */
#include "engine/audio/Wav.h"

#include <cstring>
#include <string_view>

#include "engine/core/Files.h"

namespace engine::audio {
namespace {

void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xff));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}
void putTag(std::vector<uint8_t>& out, std::string_view tag) {
  for (const char c : tag) out.push_back(static_cast<uint8_t>(c));
}

// These readers check no bounds; the caller must know that the bytes are there.
uint32_t get16(std::span<const uint8_t> b, size_t at) { return static_cast<uint32_t>(b[at] | (b[at + 1] << 8)); }
uint32_t get32(std::span<const uint8_t> b, size_t at) { return get16(b, at) | (get16(b, at + 2) << 16); }
bool tagAt(std::span<const uint8_t> b, size_t at, const char* tag) { return std::memcmp(b.data() + at, tag, 4) == 0; }

}  // namespace

std::vector<uint8_t> encodeWav(std::span<const int16_t> samples, int sampleRate, int channels) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  const uint32_t rate = static_cast<uint32_t>(sampleRate);
  const uint32_t ch = static_cast<uint32_t>(channels);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  putTag(out, "RIFF");
  // Counts everything after this field: 100 samples are 200 data bytes, which gives 236 in a file
  // of 244.
  put32(out, 36 + dataBytes);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, ch);
  put32(out, rate);
  // Bytes per second, then bytes per frame of all channels: 44100 Hz mono gives 88200 and 2.
  put32(out, rate * ch * 2);
  put16(out, ch * 2);
  put16(out, 16);
  putTag(out, "data");
  put32(out, dataBytes);
  for (int16_t s : samples) put16(out, static_cast<uint16_t>(s));
  return out;
}

std::optional<WavData> decodeWav(std::span<const uint8_t> bytes) {
  if (bytes.size() < 12 || !tagAt(bytes, 0, "RIFF") || !tagAt(bytes, 8, "WAVE")) return std::nullopt;
  WavData wav;
  int bits = 0;
  bool haveFormat = false;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const uint32_t size = get32(bytes, at + 4);
    const size_t body = at + 8;
    // Comparing with what is left, rather than adding `size` to `body`, can't overflow; the loop
    // condition ensures that body is within the file.
    if (size > bytes.size() - body) return std::nullopt;  // chunk runs past the end of the file
    if (tagAt(bytes, at, "fmt ")) {
      // The fields read below reach up to byte 15 of the chunk, hence the minimum of 16.
      if (size < 16 || get16(bytes, body) != 1) return std::nullopt;  // only plain PCM
      wav.channels = static_cast<int>(get16(bytes, body + 2));
      wav.sampleRate = static_cast<int>(get32(bytes, body + 4));
      bits = static_cast<int>(get16(bytes, body + 14));
      if (wav.channels < 1 || wav.channels > 2 || wav.sampleRate < 1000 || wav.sampleRate > 192000) return std::nullopt;
      if (bits != 8 && bits != 16) return std::nullopt;
      haveFormat = true;
    } else if (tagAt(bytes, at, "data")) {
      // Without the format the width of a sample is unknown.
      if (!haveFormat) return std::nullopt;
      if (bits == 16) {
        // An odd last byte is dropped. Stereo samples stay interleaved as in the file.
        wav.samples.resize(size / 2);
        for (size_t i = 0; i < wav.samples.size(); ++i)
          wav.samples[i] = static_cast<int16_t>(static_cast<uint16_t>(get16(bytes, body + 2 * i)));
      } else {
        wav.samples.resize(size);
        // 8-bit samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and 255
        // becomes 32512.
        for (size_t i = 0; i < size; ++i) wav.samples[i] = static_cast<int16_t>((bytes[body + i] - 128) * 256);
      }
      return wav;
    }
    // A chunk of 5 bytes takes up 6; without the extra byte the next header would be read one byte
    // too early.
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
  return std::nullopt;
}

bool writeWav(const std::filesystem::path& file, std::span<const int16_t> samples, int sampleRate) {
  const auto bytes = encodeWav(samples, sampleRate);
  return writeFileAtomic(file, std::span<const uint8_t>(bytes), nullptr, {.sync = false});
}

}  // namespace engine::audio
