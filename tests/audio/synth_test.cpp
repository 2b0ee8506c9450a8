// The synthesiser (oscillators, envelopes, sweeps, filters), WAV files, and the game's
// sound bank: every sound the game plays exists, sounds, and the match runs climb.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <span>
#include <string>

#include "engine/audio/Synth.h"
#include "engine/audio/Wav.h"
#include "engine/platform/HeadlessAudioDevice.h"
#include "uikit/SoundBank.h"

using namespace engine::audio;
using tarnvale::SoundBank;

namespace {

// Cycles per second counted as upward crossings of a band around zero (a Schmitt
// trigger), so quiet hiss riding on a note does not count as extra cycles.
float pitchHz(std::span<const int16_t> pcm, int rate, float from, float to) {
  // Seconds become sample indices. The end is clamped to the clip, so a window may reach past it,
  // but the start must lie inside, because b - a is unsigned.
  const size_t a = static_cast<size_t>(from * static_cast<float>(rate));
  const size_t b = std::min(pcm.size(), static_cast<size_t>(to * static_cast<float>(rate)));
  int peak = 1;
  for (size_t i = a; i < b; ++i) peak = std::max(peak, std::abs(static_cast<int>(pcm[i])));
  // The band is a quarter of the loudest sample in the window. With a peak of 20000 it is 5000, so
  // hiss of 3000 either way cannot trigger a count.
  const int band = peak / 4;
  int cycles = 0;
  bool low = false;
  for (size_t i = a; i < b; ++i) {
    // A cycle counts only after a dip below the band and then a rise above it. A window that opens
    // in mid-crest therefore starts counting after its first trough.
    if (pcm[i] < -band) low = true;
    if (low && pcm[i] > band) {
      ++cycles;
      low = false;
    }
  }
  // Cycles are whole numbers, so short windows are coarse: over 0.05 s one cycle more or less
  // moves the result by 20 Hz. The tolerances in the tests allow for this.
  return static_cast<float>(cycles) / (static_cast<float>(b - a) / static_cast<float>(rate));
}

// The range is half open and given in samples, not seconds. It must not be empty and must end
// within the buffer.
float rms(const std::vector<float>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return static_cast<float>(std::sqrt(sum / static_cast<double>(to - from)));
}

// Attack, decay and release last 0.1 ms each and the sustain level is 1, so the voice stays at
// full level while held. Measured loudness and pitch then belong to the waveform, not to the
// envelope.
Voice steady(Wave wave, float hz, float held) {
  Voice v;
  v.wave = wave;
  v.freq = hz;
  v.held = held;
  v.env = {0.0001f, 0.0001f, 1.0f, 0.0001f};
  v.gain = 1;
  return v;
}

TEST(Synth, OscillatorsHaveTheirPitchAndLoudness) {
  struct Case {
    Wave wave;
    float rms;
  };
  // These are the textbook RMS values of full-scale waves: 1/√2 for a sine, 1 for a square, 1/√3
  // for a triangle and a saw.
  for (const Case c :
       {Case{Wave::Sine, 0.7071f}, Case{Wave::Square, 1.0f}, Case{Wave::Triangle, 0.5774f}, Case{Wave::Saw, 0.5774f}}) {
    Buffer b(0.5f);
    b.add(steady(c.wave, 441, 0.5f), 0);
    // Half a second is 22050 samples, so the range 100 to 20000 stays clear of both the attack and
    // the release.
    EXPECT_NEAR(rms(b.samples(), 100, 20000), c.rms, 0.03f) << static_cast<int>(c.wave);
    EXPECT_NEAR(pitchHz(b.toPcm16(), b.sampleRate(), 0, 0.45f), 441, 6) << static_cast<int>(c.wave);
  }
  // Noise at full rate is loud and has no pitch to speak of; two seeds differ.
  Buffer n1(0.2f), n2(0.2f);
  Voice v = steady(Wave::Noise, 20000, 0.2f);
  n1.add(v, 0);
  // Only the seed changes between the two voices, so a different sample 100 can come from nothing
  // else.
  v.seed = 99;
  n2.add(v, 0);
  EXPECT_GT(rms(n1.samples(), 10, 8000), 0.4f);
  EXPECT_NE(n1.samples()[100], n2.samples()[100]);
}

TEST(Synth, EnvelopeRisesDecaysHoldsAndReleasesFromWhereItWas) {
  // Attack 0.1 s, decay 0.2 s, sustain level 0.5, release 0.4 s. At t 0.2 the decay is half done,
  // giving 0.75. Let go at 1, the level at t 1.2 is half of 0.5, so 0.25. Let go at 0.05, the
  // release starts from 0.5 and is also half done at t 0.25.
  const Envelope e{0.1f, 0.2f, 0.5f, 0.4f};
  struct Case {
    float t, held, level;
  };
  for (const Case c : {Case{0.05f, 1, 0.5f}, Case{0.1f, 1, 1.0f}, Case{0.2f, 1, 0.75f}, Case{0.6f, 1, 0.5f},
                       Case{1.2f, 1, 0.25f}, Case{1.4f, 1, 0.0f}, Case{2.0f, 1, 0.0f},
                       // let go during the attack: the release starts from half way up
                       Case{0.05f, 0.05f, 0.5f}, Case{0.25f, 0.05f, 0.25f}, Case{-0.1f, 1, 0.0f}}) {
    EXPECT_NEAR(e.level(c.t, c.held), c.level, 1e-4) << "t " << c.t << " held " << c.held;
  }
}

TEST(Synth, PitchSweepsTravelFromStartToEnd) {
  for (const Sweep sweep : {Sweep::Exponential, Sweep::Linear}) {
    Buffer b(1.0f);
    Voice v = steady(Wave::Sine, 300, 1.0f);
    v.freqEnd = 1200;
    v.sweep = sweep;
    b.add(v, 0);
    const auto pcm = b.toPcm16();
    // The window averages a moving pitch. The exponential sweep follows 300 * 4^t, which at the
    // window's middle, 0.025 s, is 300 * 1.035. The tolerance of 25 covers the 20 Hz counting
    // step.
    EXPECT_NEAR(pitchHz(pcm, b.sampleRate(), 0, 0.05f), 300 * (sweep == Sweep::Exponential ? 1.035f : 1.0f) + 10, 25);
    EXPECT_NEAR(pitchHz(pcm, b.sampleRate(), 0.95f, 1.0f), 1200, 40);
    // Half way: the exponential sweep is an octave up, the linear one is at the mid frequency.
    EXPECT_NEAR(pitchHz(pcm, b.sampleRate(), 0.475f, 0.525f), sweep == Sweep::Exponential ? 600 : 750, 30);
  }
}

TEST(Synth, FiltersKeepTheirBandAndCutTheOther) {
  auto level = [](float hz, bool low) {
    Buffer b(0.3f);
    b.add(steady(Wave::Sine, hz, 0.3f), 0);
    if (low) b.lowPass(800);
    else b.highPass(800);
    // Skipping the first 4000 samples lets the filter settle. Dividing by the RMS of a full sine
    // makes 1.0 mean that the tone passed untouched.
    return rms(b.samples(), 4000, 13000) / 0.7071f;
  };
  EXPECT_GT(level(100, true), 0.9f);
  // A single pole at 800 Hz leaves about 0.1 of a tone ten times higher, and the high-pass about
  // 0.12 of one eight times lower, so 0.15 is a close limit for both.
  EXPECT_LT(level(8000, true), 0.15f);
  EXPECT_GT(level(8000, false), 0.9f);  // one pole: a gentle slope, not a wall
  EXPECT_LT(level(100, false), 0.15f);
}

TEST(Synth, MixingEchoNormalisingAndWrapAround) {
  Buffer a(0.1f), b(0.05f);
  b.samples().assign(b.samples().size(), 0.25f);
  // The short buffer lands at 0.02 s with gain 2, so it covers 0.02 to 0.07 s at 0.25 * 2 = 0.5.
  // Sample 0 lies before it and stays empty.
  a.mix(b, 0.02f, 2.0f);
  EXPECT_FLOAT_EQ(a.samples()[0], 0.0f);
  EXPECT_FLOAT_EQ(a.samples()[static_cast<size_t>(0.03f * 44100)], 0.5f);
  a.normalize(0.9f);
  EXPECT_NEAR(a.peak(), 0.9f, 1e-6);
  Buffer silent(0.1f);
  // Silence has no peak to scale by; dividing by zero here would fill the buffer with NaN.
  silent.normalize();
  EXPECT_EQ(silent.peak(), 0.0f);

  Buffer e(0.5f);
  e.samples()[0] = 1;
  // A single impulse makes the repeats countable. A delay of 0.1 s is 4410 samples and each repeat
  // halves: 0.5, then 0.25, and nothing at 13230 because only two were asked for.
  e.echo(0.1f, 0.5f, 2);
  EXPECT_FLOAT_EQ(e.samples()[4410], 0.5f);
  EXPECT_FLOAT_EQ(e.samples()[8820], 0.25f);
  EXPECT_FLOAT_EQ(e.samples()[13230], 0.0f);

  // A note started near the end of a loop rings on at its start.
  Buffer loop(1.0f), cut(1.0f);
  // The note runs from 0.9 to 1.2 s in a buffer of 1 s. With wrapping, the last 0.2 s, or 8820
  // samples, fall at the start and fill the measured 4000; without it they are cut off.
  loop.add(steady(Wave::Sine, 440, 0.3f), 0.9f, true);
  cut.add(steady(Wave::Sine, 440, 0.3f), 0.9f, false);
  EXPECT_GT(rms(loop.samples(), 0, 4000), 0.5f);
  EXPECT_EQ(rms(cut.samples(), 0, 4000), 0.0f);

  Buffer loud(0.01f);
  loud.samples().assign(loud.samples().size(), 3.0f);
  EXPECT_EQ(loud.toPcm16().front(), 32767);  // clipped, not wrapped round
}

TEST(Synth, AStoppedBufferAddsNothingMoreAndSaysSo) {
  std::atomic<bool> stop{false};
  Buffer b(1.0f);
  // The buffer keeps watching the flag through this pointer, so the flag must outlive it. That is
  // why stop is declared first.
  b.giveUpWhen(&stop);
  b.add(steady(Wave::Sine, 440, 0.5f), 0);
  EXPECT_FALSE(b.givenUp());
  EXPECT_GT(rms(b.samples(), 0, 20000), 0.3f) << "an unstopped buffer sounds";
  stop = true;
  EXPECT_TRUE(b.givenUp());
  // This voice would cover 0.55 to 0.95 s. The first one is over soon after sample 22050, so
  // whatever is heard from 23000 on could only come from here.
  b.add(steady(Wave::Square, 220, 0.4f), 0.55f);
  EXPECT_EQ(rms(b.samples(), 23000, 44100), 0.0f) << "a voice added after the stop is not rendered";
  Buffer plain(0.1f);
  EXPECT_FALSE(plain.givenUp()) << "a buffer with no stop flag never gives up";
}

TEST(Wav, RoundTripsAndRefusesDamagedFiles) {
  // Both ends of the 16-bit range are included, so a sign or clipping slip in either direction
  // shows up.
  const std::vector<int16_t> samples = {0, 1000, -1000, 32767, -32768, 7};
  const auto bytes = encodeWav(samples, 22050);
  // The header takes 44 bytes and each mono sample two, so six samples make 56 bytes.
  ASSERT_EQ(bytes.size(), 44 + samples.size() * 2);
  const auto wav = decodeWav(bytes);
  ASSERT_TRUE(wav);
  EXPECT_EQ(wav->sampleRate, 22050);
  EXPECT_EQ(wav->channels, 1);
  EXPECT_EQ(wav->samples, samples);

  struct Damage {
    const char* what;
    size_t at;
    uint8_t value;
  };
  // Each case changes one header byte. Offset 43 is the top byte of the little-endian data size,
  // so 0x7f there claims about two billion bytes.
  for (const Damage d :
       {Damage{"not RIFF", 0, 'X'}, Damage{"not WAVE", 8, 'X'}, Damage{"compressed", 20, 3}, Damage{"24-bit", 34, 24},
        Damage{"five channels", 22, 5}, Damage{"data longer than the file", 43, 0x7f}}) {
    // A fresh copy each round keeps the damages apart, so a refusal is due to that one byte.
    auto broken = bytes;
    broken[d.at] = d.value;
    EXPECT_FALSE(decodeWav(broken)) << d.what;
  }
  // The cuts leave nothing, a partial RIFF header, a partial format block, and a whole header with
  // only 5 of its 12 data bytes.
  for (size_t cut : {size_t{0}, size_t{11}, size_t{30}, size_t{44 + 5}}) {
    EXPECT_FALSE(decodeWav(std::span<const uint8_t>(bytes.data(), cut))) << "cut at " << cut;
  }
}

// Every sound the game's screens play; a typo here would be silence in the game.
const char* const kGameSounds[] = {"button",
                                   "flip",
                                   "flyCoin",
                                   "showpack",
                                   "collect",
                                   "box_open",
                                   "chest_card",
                                   "chest_land",
                                   "chest_open",
                                   "reward",
                                   "harvest",
                                   "hua",
                                   "paster",
                                   "paster1",
                                   "challenge_complete",
                                   "diary_complete",
                                   "change",
                                   "levelcomplete",
                                   "win2",
                                   "winbox",
                                   "Collect3Stars",
                                   "popup_star1",
                                   "popup_star2",
                                   "popup_star3",
                                   "starhit",
                                   "ui_gift",
                                   "magic_complete",
                                   "streaks1",
                                   "fire_end",
                                   "adbox",
                                   "add_card",
                                   "appear_draw_card",
                                   "appear_game_card",
                                   "bring_start_en",
                                   "buy_wild",
                                   "card_flip_1",
                                   "card_flip_2",
                                   "card_flip_3",
                                   "hammer",
                                   "icebreak",
                                   "hit_card",
                                   "hit_coin",
                                   "hit_wild_card",
                                   "match_card1",
                                   "match_card10",
                                   "match_card_fire1",
                                   "match_card_fire11",
                                   "match_card_fire18",
                                   "add_gold",
                                   "add_gold_more3",
                                   "nopick",
                                   "miss",
                                   "remove",
                                   "throw",
                                   "tielian",
                                   "show5card",
                                   "undo"};

TEST(SoundBank, EveryGameSoundIsAShortAudibleClip) {
  const auto& names = SoundBank::soundNames();
  // The list holds just a few members of each numbered series. The loop below covers the whole
  // bank, including names not listed here.
  for (const char* name : kGameSounds)
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name << " is not in the bank";
  for (const std::string& name : names) {
    const auto clip = SoundBank::make(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_GE(clip->seconds(), 0.05f) << name;
    EXPECT_LE(clip->seconds(), 2.0f) << name;
    int peak = 0;
    for (int16_t s : clip->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 10000) << name << " is (nearly) silent";
    // The limit of 300 is about one percent of full scale. A clip that stopped at a louder sample
    // would jump to silence, which is heard as a click.
    EXPECT_LT(std::abs(static_cast<int>(clip->samples.back())), 300) << name << " ends in a click";
  }
  // Numbers just outside each series are refused, and so is a leading zero: card_flip_1 exists
  // while card_flip_01 does not.
  for (const char* unknown :
       {"match_card0", "match_card11", "match_card_fire19", "card_flip_4", "card_flip_01", "nonsense", ""})
    EXPECT_FALSE(SoundBank::make(unknown)) << unknown;
}

TEST(SoundBank, MatchRunsClimbInPitchAndTheRefusalIsLow) {
  auto pitchOf = [](const std::string& name) {
    const auto clip = SoundBank::make(name);
    // The window skips the first 5 ms of the attack and spans 85 ms, where one cycle is about 12
    // Hz. The clip is used without a null check, so pass only names the bank knows.
    return pitchHz(clip->samples, clip->sampleRate, 0.005f, 0.09f);
  };
  float previous = 0;
  for (int n = 1; n <= SoundBank::kMatchSeries; ++n) {
    const float hz = pitchOf("match_card" + std::to_string(n));
    // Each step must rise by more than 5 percent, a little less than a semitone. The first
    // comparison is against 0, so any measurable pitch passes it.
    EXPECT_GT(hz, previous * 1.05f) << "match_card" << n;
    previous = hz;
  }
  previous = 0;
  for (int n = 1; n <= SoundBank::kFireSeries; ++n) {
    const float hz = pitchOf("match_card_fire" + std::to_string(n));
    EXPECT_GT(hz, previous * 1.05f) << "match_card_fire" << n;
    previous = hz;
  }
  EXPECT_LT(pitchOf("nopick"), 260.0f);
  EXPECT_GT(pitchOf("match_card1"), 450.0f);
}

TEST(SoundBank, MusicIsALongSoftSeamlessLoop) {
  const auto music = SoundBank::make(SoundBank::kMusicName);
  ASSERT_TRUE(music);
  EXPECT_GE(music->seconds(), 20.0f);
  EXPECT_LE(music->seconds(), 30.0f);
  int peak = 0;
  for (int16_t s : music->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  EXPECT_GT(peak, 8000);
  EXPECT_LT(peak, 20000);  // well below the effects
  // Played in a loop, the last sample leads into the first like any two neighbours do.
  int biggestStep = 0;
  for (size_t i = 1; i < music->samples.size(); ++i)
    biggestStep = std::max(biggestStep, std::abs(music->samples[i] - music->samples[i - 1]));
  // The jump at the seam may be no larger than the biggest step inside the piece. If that were
  // 900, a seam of 850 would pass and one of 950 would fail.
  EXPECT_LE(std::abs(music->samples.front() - music->samples.back()), biggestStep);
}

TEST(SoundBank, RegistersEveryClipUnderItsResourcePath) {
  engine::HeadlessAudioDevice device;
  const auto report = SoundBank::registerAll(device);
  // The one clip beyond soundNames() is the music, which is looked up separately below.
  EXPECT_EQ(report.clips, static_cast<int>(SoundBank::soundNames().size()) + 1);
  for (const std::string& name : SoundBank::soundNames()) {
    // This is the path AudioManger looks up when it is asked for the bare name, so a clip
    // registered elsewhere would be silent in the game.
    const engine::AudioClip clip = device.findClip("Audios/" + name);
    ASSERT_TRUE(clip) << name;
    EXPECT_GE(clip.length, 0.05f) << name;
  }
  const engine::AudioClip music = device.findClip("Audios/music");
  ASSERT_TRUE(music);
  EXPECT_GE(music.length, 20.0f);
}

}  // namespace
