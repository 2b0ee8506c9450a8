// Sound that arrives after the first frames: the window opens its sound system and makes
// the clips on another thread. Until they are there the game must run as if nothing were
// wrong; afterwards sounds play, and the music asked for meanwhile starts.
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/platform/DeferredAudioDevice.h"
#include "engine/platform/HeadlessAudioDevice.h"
#include "support/GameHarness.h"
#include "support/TempDir.h"
#include "support/Tone.h"
#include "uikit/AudioManger.h"

using engine::DeferredAudioDevice;
using engine::HeadlessAudioDevice;
using tarnvale::AudioManger;

using test::tone;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The test itself plays the other thread: it holds the promise and fulfils it in arrive(), so the
// moment of arrival is exact and no real thread is needed. Three clip names are promised up front,
// and arrive() delivers only two of them.
class LateSound : public test::GameTest {
 protected:
  LateSound() : device_(promise_.get_future(), {"Audios/ding", "Audios/music", "Audios/never"}) {}
  void SetUp() override {
    GameTest::SetUp();
    setup.assets = assets_.path();
    engine::EngineConfig c = config();
    c.audio = &device_;
    boot(c);
  }
  void TearDown() override {
    GameTest::TearDown();
    // real_ is still null only when arrive() has not run. The check matters because fulfilling a
    // promise twice throws std::future_error.
    if (!real_) promise_.set_value({});  // a test that stopped early: the device must not wait forever
  }
  // The other thread is done: a device with "ding" and "music" (not "never").
  void arrive() {
    DeferredAudioDevice::Arrival a;
    auto real = std::make_unique<HeadlessAudioDevice>();
    // The raw pointer is taken before the move, since ownership then travels with the arrival into
    // device_. The tests use it only to read the history.
    real_ = real.get();
    a.device = std::move(real);
    a.clips.push_back({"Audios/ding", 8000, tone(0.2f)});
    a.clips.push_back({"Audios/music", 8000, tone(2.0f)});
    promise_.set_value(std::move(a));
    eng->step(kFrame);  // taken over in the frame
  }

  test::TempDir assets_;
  std::promise<DeferredAudioDevice::Arrival> promise_;  // outlives the device, which waits for it
  DeferredAudioDevice device_;
  HeadlessAudioDevice* real_ = nullptr;
};

TEST_F(LateSound, ASoundAskedForBeforeItsClipIsReadyIsSkippedQuietlyAndPlaysOnceReady) {
  AudioManger& audio = AudioManger::getInstance();
  engine::AudioSource* early = audio.PlaySound("ding", 0);
  ASSERT_NE(early, nullptr);
  EXPECT_FALSE(early->isPlaying()) << "skipped at once, so its player is free again";
  // The promise is still open during these ten frames, so stepping must neither wait for it nor
  // report the device as ready.
  for (int i = 0; i < 10; ++i) eng->step(kFrame);
  EXPECT_FALSE(device_.ready());

  arrive();
  ASSERT_TRUE(device_.ready());
  EXPECT_TRUE(real_->history().empty()) << "the early sound would come late; it is dropped";

  audio.PlaySound("ding", 0);
  // Exactly one entry proves that the early request was not replayed along with this one.
  ASSERT_EQ(real_->history().size(), 1u);
  EXPECT_EQ(real_->history()[0].clip, "Audios/ding");
  EXPECT_FALSE(real_->history()[0].loop);
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(log.warnings().empty()) << log.warnings().front();
}

TEST_F(LateSound, ALoopAskedForBeforeTheDeviceStartsOnArrivalInTheStateItWasLeftIn) {
  struct Case {
    const char* what;
    bool stop, pause;
    bool soundsAfter;
  };
  const Case cases[] = {
      {"playing", false, false, true},
      {"paused", false, true, false},
      {"stopped", true, false, false},
  };
  std::vector<engine::AudioPlayerId> players;
  const engine::AudioClip music = device_.findClip("Audios/music");
  ASSERT_TRUE(music) << "a promised clip is known before it exists";
  for (const Case& c : cases) {
    const engine::AudioPlayerId p = device_.createPlayer();
    // Nothing can sound yet, so the device has to remember clip, volume, loop and state for each
    // player until the arrival.
    device_.play(p, music, 0.6f, true);
    if (c.stop) device_.stop(p);
    if (c.pause) device_.pause(p);
    EXPECT_EQ(device_.isPlaying(p), c.soundsAfter) << c.what << ", before the arrival";
    players.push_back(p);
  }
  arrive();
  for (size_t i = 0; i < players.size(); ++i)
    EXPECT_EQ(device_.isPlaying(players[i]), cases[i].soundsAfter) << cases[i].what;
  int starts = 0;
  // Comparing the volume exactly is fine here: the same 0.6f literal must come through unchanged.
  for (const auto& rec : real_->history())
    starts += rec.clip == "Audios/music" && rec.loop && rec.volume == 0.6f ? 1 : 0;
  EXPECT_EQ(starts, 2) << "the playing and the paused loop start; the stopped one does not";
}

TEST_F(LateSound, ClipsKeepTheirIdsAcrossTheArrivalAndAMissingOneGoesSilent) {
  const engine::AudioClip ding = device_.findClip("Audios/ding");
  // A clip added before the arrival has to be carried over to the real device with its id. Callers
  // keep clips, as AudioManger does in _audioClips, so an old id must go on working.
  const engine::AudioClip made = device_.addClip("Audios/made", tone(0.5f), 8000);
  EXPECT_NEAR(made.length, 0.5f, 1e-3f);
  EXPECT_TRUE(device_.findClip("Audios/never"));
  EXPECT_FALSE(device_.findClip("Audios/unknown"));

  arrive();
  EXPECT_EQ(device_.findClip("Audios/ding").id, ding.id);
  EXPECT_NEAR(device_.findClip("Audios/ding").length, 0.2f, 1e-3f);
  EXPECT_EQ(device_.findClip("Audios/made").id, made.id);
  EXPECT_FALSE(device_.findClip("Audios/never")) << "promised, but the arrival did not bring it";

  const engine::AudioPlayerId p = device_.createPlayer();
  device_.play(p, made, 1, false);
  // Playing the missing clip still reaches the real device, which records it under an empty name.
  // That makes two entries from one player.
  device_.play(p, device_.findClip("Audios/never"), 1, false);
  ASSERT_EQ(real_->history().size(), 2u);
  EXPECT_EQ(real_->history()[0].clip, "Audios/made");
  EXPECT_EQ(real_->history()[1].clip, "") << "no clip: silence";
}

TEST(LateSoundDevice, ABrokenHandOverLeavesTheGameSilentButRunning) {
  const test::LogCapture log;
  std::future<DeferredAudioDevice::Arrival> coming;
  {
    // Destroying a promise without a value leaves a broken_promise error in its future, which
    // throws when the result is fetched. The inner scope forces this before the device is built.
    std::promise<DeferredAudioDevice::Arrival> promise;
    coming = promise.get_future();
  }  // the other thread died without an answer
  DeferredAudioDevice device(std::move(coming), {"Audios/ding"});
  const engine::AudioPlayerId p = device.createPlayer();
  device.advance(kFrame);
  // Ready means that the waiting is over, not that there is sound; audible() tells the two apart.
  EXPECT_TRUE(device.ready());
  EXPECT_FALSE(device.audible());
  device.play(p, device.findClip("Audios/ding"), 1, false);
  EXPECT_FALSE(device.isPlaying(p));
  EXPECT_TRUE(log.has("runs silent"));
}

}  // namespace
