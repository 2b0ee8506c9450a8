// The game's threaded parts, on real threads: the sound start-up worker (device and clips
// made on another thread, three threads of synthesis inside it) while the UI thread keeps
// stepping the game. These tests also run under ThreadSanitizer (ctest -L tsan,
// scripts/tsan.sh), where any data race between the threads fails them.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DeferredAudioDevice.h"
#include "engine/platform/HeadlessAudioDevice.h"
#include "uikit/SoundBank.h"

using engine::DeferredAudioDevice;
using engine::HeadlessAudioDevice;
using tarnvale::SoundBank;
using tarnvale::SoundClip;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// What the window's start-up worker does, less the sound system: a device, then every clip.
DeferredAudioDevice::Arrival makeSound(std::atomic<bool>* finished) {
  DeferredAudioDevice::Arrival a;
  a.device = std::make_unique<HeadlessAudioDevice>();
  for (SoundClip& clip : SoundBank::makeAll())
    a.clips.push_back({"Audios/" + clip.name, clip.sampleRate, std::move(clip.samples)});
  a.note = "sound ready";
  if (finished) finished->store(true);
  return a;
}

class SoundStartUp : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setSink([this](engine::LogLevel, std::string_view line) { lines_.emplace_back(line); });
  }
  void TearDown() override { engine::Log::setSink({}); }
  std::vector<std::string> lines_;
};

TEST_F(SoundStartUp, TheWorkerHandsEveryClipOverWhileTheGameKeepsStepping) {
  DeferredAudioDevice device(std::async(std::launch::async, makeSound, nullptr), SoundBank::clipPaths());
  // The UI thread goes on meanwhile: the scene's music asked for, frames stepped.
  const engine::AudioPlayerId music = device.createPlayer();
  device.play(music, device.findClip("Audios/music"), 0.5f, true);
  const engine::AudioPlayerId effect = device.createPlayer();
  device.play(effect, device.findClip("Audios/button"), 1, false);
  for (int frame = 0; frame < 30 && !device.ready(); ++frame) device.advance(kFrame);
  device.waitUntilReady();

  ASSERT_TRUE(device.ready());
  for (const std::string& path : SoundBank::clipPaths()) {
    const engine::AudioClip clip = device.findClip(path);
    EXPECT_TRUE(clip) << path;
    EXPECT_GT(clip.length, 0.0f) << path;
  }
  EXPECT_TRUE(device.isPlaying(music)) << "the loop asked for before the arrival starts on it";
  EXPECT_FALSE(device.isPlaying(effect)) << "a short sound asked for before the arrival is skipped";
  device.advance(kFrame);
  EXPECT_NE(std::find(lines_.begin(), lines_.end(), "sound ready"), lines_.end())
      << "the worker's note is logged on the UI thread";
}

TEST_F(SoundStartUp, ClipsMadeOnThreadsAreTheClipsMadeOneByOne) {
  // Two start-ups at once (each with its own three threads) against the plain loop.
  auto first = std::async(std::launch::async, SoundBank::makeAll);
  auto second = std::async(std::launch::async, SoundBank::makeAll);
  const std::vector<SoundClip> a = first.get();
  const std::vector<SoundClip> b = second.get();
  ASSERT_EQ(a.size(), SoundBank::clipPaths().size());
  ASSERT_EQ(b.size(), a.size());
  for (size_t i = 0; i < a.size(); ++i) {
    const std::optional<SoundClip> alone = SoundBank::make(a[i].name);
    ASSERT_TRUE(alone) << a[i].name;
    EXPECT_EQ(a[i].samples, alone->samples) << a[i].name;
    EXPECT_EQ(b[i].name, a[i].name);
    EXPECT_EQ(b[i].samples, a[i].samples) << a[i].name;
  }
}

TEST_F(SoundStartUp, StoppedBackgroundMakingHandsOverOnlyWholeClips) {
  std::atomic<bool> stopFirst{true};
  EXPECT_TRUE(SoundBank::makeInBackgroundUnlessStopped(stopFirst).empty())
      << "a game closed before the sounds began makes none";

  // Closing while the threads are at work: whatever comes back is whole, each clip once.
  std::atomic<bool> stop{false};
  auto making = std::async(std::launch::async, SoundBank::makeInBackgroundUnlessStopped, std::cref(stop));
  stop = true;
  const std::vector<SoundClip> made = making.get();
  EXPECT_LT(made.size(), SoundBank::clipPaths().size()) << "the stop came before the last clip was done";
  std::vector<std::string> names;
  for (const SoundClip& clip : made) {
    const std::optional<SoundClip> whole = SoundBank::make(clip.name);
    ASSERT_TRUE(whole) << clip.name;
    EXPECT_EQ(clip.samples, whole->samples) << clip.name << " was handed over half made";
    names.push_back(clip.name);
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());

  // Unstopped, the background makes the same clips as the plain loop.
  std::atomic<bool> never{false};
  const std::vector<SoundClip> all = SoundBank::makeInBackgroundUnlessStopped(never);
  ASSERT_EQ(all.size(), SoundBank::clipPaths().size());
  for (const SoundClip& clip : all) EXPECT_EQ(clip.samples, SoundBank::make(clip.name)->samples) << clip.name;
}

TEST_F(SoundStartUp, AClosingGameLetsALateArrivalGoUnheard) {
  std::promise<DeferredAudioDevice::Arrival> sent;
  DeferredAudioDevice device(sent.get_future(), SoundBank::clipPaths());
  const engine::AudioPlayerId music = device.createPlayer();
  device.play(music, device.findClip("Audios/music"), 0.5f, true);
  auto worker = std::async(std::launch::async, [&sent] {
    DeferredAudioDevice::Arrival a;
    a.device = std::make_unique<HeadlessAudioDevice>();
    a.clips.push_back({"Audios/button", 44100, std::vector<int16_t>(441, 1000)});
    a.note = "sound ready";
    sent.set_value(std::move(a));
  });
  device.abandon();
  worker.get();
  EXPECT_FALSE(device.ready()) << "nothing is handed over once the game is closing";
  EXPECT_FALSE(device.audible());
  device.destroyPlayer(music);
  device.advance(kFrame);
  EXPECT_NE(std::find(lines_.begin(), lines_.end(), "sound ready; closing, so not used"), lines_.end());
}

TEST_F(SoundStartUp, ADeviceDroppedBeforeTheArrivalWaitsForTheWorker) {
  std::atomic<bool> finished{false};
  {
    DeferredAudioDevice device(std::async(std::launch::async, makeSound, &finished), SoundBank::clipPaths());
    device.createPlayer();
  }  // the game quits during start-up
  EXPECT_TRUE(finished.load()) << "the worker never outlives the device it reports to";
}

TEST_F(SoundStartUp, AWorkerThatFailsLeavesTheGameSilentButRunning) {
  DeferredAudioDevice device(
      std::async(std::launch::async, []() -> DeferredAudioDevice::Arrival { throw std::runtime_error("no mixer"); }),
      SoundBank::clipPaths());
  const engine::AudioPlayerId p = device.createPlayer();
  device.waitUntilReady();
  device.play(p, device.findClip("Audios/button"), 1, false);
  EXPECT_FALSE(device.isPlaying(p));
  EXPECT_FALSE(device.audible());
  bool said = false;
  for (const std::string& l : lines_) said = said || l.find("no mixer") != std::string::npos;
  EXPECT_TRUE(said) << "the failure is named in the log";
}

}  // namespace
