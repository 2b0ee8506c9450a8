// The game's sound mixer: what each voice adds to the stream, once or looped, at its volume,
// paused, stopped, replaced, and the clamp where loud voices meet.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/Mixer.h"

using engine::audio::Mixer;

namespace {

Mixer::Samples samples(std::vector<int16_t> v) { return std::make_shared<const std::vector<int16_t>>(std::move(v)); }

std::vector<int16_t> pull(Mixer& m, size_t n) {
  std::vector<int16_t> out(n, 1234);  // stale bytes the mixer must overwrite
  m.mix(out);
  return out;
}

TEST(Mixer, OnceEndsAndFallsSilentWhileALoopWrapsAround) {
  Mixer m;
  const int once = m.addVoice(), looped = m.addVoice();
  m.start(once, samples({100, 200, 300}), 1.0f, false);
  EXPECT_EQ(pull(m, 5), (std::vector<int16_t>{100, 200, 300, 0, 0}));
  EXPECT_FALSE(m.playing(once));

  m.start(looped, samples({10, 20, 30}), 1.0f, true);
  EXPECT_EQ(pull(m, 4), (std::vector<int16_t>{10, 20, 30, 10}));
  EXPECT_EQ(pull(m, 4), (std::vector<int16_t>{20, 30, 10, 20}));  // goes on where it was
  EXPECT_TRUE(m.playing(looped));
  EXPECT_EQ(pull(m, 2), (std::vector<int16_t>{30, 10}));
}

TEST(Mixer, VoicesAddAtTheirVolumeAndClampInsteadOfWrapping) {
  Mixer m;
  const int a = m.addVoice(), b = m.addVoice();
  m.start(a, samples({1000, 30000, -30000}), 0.5f, false);
  m.start(b, samples({1000, 30000, -30000}), 1.0f, false);
  EXPECT_EQ(pull(m, 3), (std::vector<int16_t>{1500, 32767, -32768}));
  m.start(a, samples({1000}), 7.0f, false);  // volumes beyond 0..1 are held to it
  m.setVolume(a, -1.0f);
  EXPECT_EQ(pull(m, 1), (std::vector<int16_t>{0}));
}

TEST(Mixer, PausedVoiceKeepsItsPlaceAndStoppedOneIsSilent) {
  Mixer m;
  const int v = m.addVoice();
  m.start(v, samples({1, 2, 3, 4}), 1.0f, false);
  EXPECT_EQ(pull(m, 2), (std::vector<int16_t>{1, 2}));
  m.setPaused(v, true);
  EXPECT_EQ(pull(m, 2), (std::vector<int16_t>{0, 0}));
  EXPECT_TRUE(m.playing(v));  // held, not over
  m.setPaused(v, false);
  EXPECT_EQ(pull(m, 1), (std::vector<int16_t>{3}));
  m.stop(v);
  EXPECT_FALSE(m.playing(v));
  EXPECT_EQ(pull(m, 1), (std::vector<int16_t>{0}));
}

TEST(Mixer, ReplacedSamplesStopEveryVoiceOnThemAndFreedVoicesAreReused) {
  Mixer m;
  const auto old = samples({5, 5, 5});
  const int a = m.addVoice(), b = m.addVoice(), c = m.addVoice();
  m.start(a, old, 1.0f, true);
  m.start(b, old, 1.0f, true);
  m.start(c, samples({1, 1, 1}), 1.0f, true);
  m.stopAllOf(old);
  EXPECT_FALSE(m.playing(a));
  EXPECT_FALSE(m.playing(b));
  EXPECT_EQ(old.use_count(), 1);  // the mixer holds the old samples no more
  EXPECT_EQ(pull(m, 2), (std::vector<int16_t>{1, 1}));

  m.freeVoice(c);
  EXPECT_FALSE(m.playing(c));
  EXPECT_EQ(pull(m, 1), (std::vector<int16_t>{0}));
  EXPECT_EQ(m.addVoice(), c);
  EXPECT_FALSE(m.playing(c));              // a reused voice starts silent
  m.start(99, samples({1}), 1.0f, false);  // unknown voices are ignored
  m.start(a, samples({}), 1.0f, true);     // empty samples: silence, never a stuck loop
  EXPECT_FALSE(m.playing(a));
  EXPECT_EQ(pull(m, 1), (std::vector<int16_t>{0}));
}

}  // namespace
