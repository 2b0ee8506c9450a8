// The sound player: switches, the pool of players, clip lookup and caching, and the
// headless device that ends clips by the engine's clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Wav.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessAudioDevice.h"
#include "engine/resources/Resources.h"
#include "support/GameHarness.h"
#include "support/TempDir.h"
#include "support/Tone.h"
#include "uikit/AudioManger.h"

using engine::AudioSource;
using engine::HeadlessAudioDevice;
using tarnvale::AudioManger;

using test::tone;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class SoundPlayer : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    setup.assets = assets_.path();
    boot();
    device_.addClip("Audios/ding", tone(0.25f), 8000);
    device_.addClip("Audios/long", tone(1.0f), 8000);
  }
  void run(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) eng->step(kFrame);
  }
  engine::Node* object() { return AudioManger::getInstance().audioPlayObject.get(); }

  test::TempDir assets_;
  HeadlessAudioDevice& device_ = *sound;
};

TEST_F(SoundPlayer, SoundSwitchedOffPlaysNothingAndCreatesNoPlayer) {
  eng->settings().setInt("is_sound", 0);
  eng->settings().setInt("is_music", 0);
  AudioManger& audio = AudioManger::getInstance();
  EXPECT_FALSE(audio.isSound);
  EXPECT_FALSE(audio.isMusic);
  EXPECT_EQ(audio.PlaySound("ding", 0), nullptr);
  run(0.1f);
  EXPECT_EQ(object()->childCount(), 0);
  EXPECT_EQ(device_.playerCount(), 0);
  EXPECT_TRUE(device_.history().empty());

  // Switching on applies from the next sound.
  audio.isSound = true;
  EXPECT_NE(audio.PlaySound("ding", 0), nullptr);
  EXPECT_EQ(device_.history().size(), 1u);
}

TEST_F(SoundPlayer, SwitchesDefaultToOnWhenNothingIsStored) {
  const AudioManger& audio = AudioManger::getInstance();
  EXPECT_TRUE(audio.isSound);
  EXPECT_TRUE(audio.isMusic);
  ASSERT_NE(object(), nullptr);
  EXPECT_EQ(object()->name(), "audioPlayObject");
  EXPECT_TRUE(object()->persistent());
  EXPECT_NE(object()->getComponent<tarnvale::MonoStub>(), nullptr);
}

TEST_F(SoundPlayer, SevenSoundsUseSevenPlayersAndFiveStayIdleAfterwards) {
  AudioManger& audio = AudioManger::getInstance();
  std::vector<AudioSource*> players;
  for (int i = 0; i < 7; ++i) players.push_back(audio.PlaySound("ding", 0));
  for (size_t i = 0; i < players.size(); ++i) {
    ASSERT_NE(players[i], nullptr);
    EXPECT_TRUE(players[i]->isPlaying());
    for (size_t j = 0; j < i; ++j) EXPECT_NE(players[i], players[j]);
  }
  EXPECT_EQ(object()->childCount(), 7);
  EXPECT_EQ(device_.playingCount(), 7);

  run(0.2f);  // still sounding: nobody is back in the pool yet
  EXPECT_TRUE(audio._soundSourcesList.empty());
  run(0.15f);  // past the 0.25 s clip
  EXPECT_EQ(device_.playingCount(), 0);
  EXPECT_EQ(audio._soundSourcesList.size(), 5u);
  EXPECT_EQ(object()->childCount(), 5);
  EXPECT_EQ(device_.playerCount(), 5);  // the two destroyed players were closed on the device

  // The next sound takes an idle player instead of adding one.
  AudioSource* again = audio.PlaySound("ding", 0);
  EXPECT_EQ(audio._soundSourcesList.size(), 4u);
  EXPECT_EQ(object()->childCount(), 5);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->node().parent(), object());
}

TEST_F(SoundPlayer, PlayerSettingsAreResetForEachSound) {
  AudioManger& audio = AudioManger::getInstance();
  struct Case {
    float volume;
    float heard;
  };
  for (const Case c : {Case{0, 1}, Case{-1, 1}, Case{0.4f, 0.4f}}) {
    AudioSource* p = audio.PlaySound("ding", c.volume);
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(device_.history().back().volume, c.heard) << "volume " << c.volume;
    EXPECT_FALSE(device_.history().back().loop);
    run(0.3f);
  }
  // A player that a scene left looping is a one-shot again when the pool hands it out.
  AudioSource* p = audio.PlaySound("ding", 0);
  p->setLoop(true);
  p->play();
  p->stop();
  run(kFrame * 2);
  ASSERT_FALSE(audio._soundSourcesList.empty());
  AudioSource* reused = audio.PlaySound("ding", 0);
  EXPECT_EQ(reused, p);
  EXPECT_FALSE(device_.history().back().loop);
}

TEST_F(SoundPlayer, MissingClipPlaysSilenceAndIsLookedUpOnce) {
  auto warnings = [this] {
    int n = 0;
    for (const std::string& line : log.warnings()) n += line.find("Audios/nothing") != std::string::npos;
    return n;
  };
  AudioManger& audio = AudioManger::getInstance();
  AudioSource* p = audio.PlaySound("nothing", 0);
  ASSERT_NE(p, nullptr);  // a player is used, it just has nothing to play
  EXPECT_FALSE(p->isPlaying());
  ASSERT_EQ(audio._audioClips.count("nothing"), 1u);
  EXPECT_FALSE(audio._audioClips["nothing"]);
  EXPECT_EQ(warnings(), 1);

  // Even once a file appears, the name stays cached as missing: no second look-up.
  const auto bytes = engine::audio::encodeWav(tone(0.5f), 8000);
  std::filesystem::create_directories(assets_.path() / "Audios");
  ASSERT_TRUE(engine::writeFileAtomic(assets_.path() / "Audios" / "nothing.wav", std::span<const uint8_t>(bytes)));
  run(kFrame);
  AudioSource* q = audio.PlaySound("nothing", 0);
  EXPECT_FALSE(q->isPlaying());
  EXPECT_EQ(warnings(), 1);
  EXPECT_FALSE(device_.findClip("Audios/nothing"));
  run(kFrame * 2);
  EXPECT_EQ(audio._soundSourcesList.size(), 1u);  // silent players come back to the pool too
}

TEST_F(SoundPlayer, ClipsComeFromAssetFilesAndFromClipsMadeInCode) {
  const auto bytes = engine::audio::encodeWav(tone(0.5f), 8000);
  std::filesystem::create_directories(assets_.path() / "Audios");
  ASSERT_TRUE(engine::writeFileAtomic(assets_.path() / "Audios" / "chime.wav", std::span<const uint8_t>(bytes)));
  auto made = std::make_shared<engine::SoundClip>();
  made->path = "Audios/blip";
  made->sampleRate = 1000;
  made->channels = 2;
  made->samples.assign(size_t{2} * 300, 0.5f);  // 0.3 s of stereo
  eng->resources().registerSound("Audios/blip", made);

  AudioManger& audio = AudioManger::getInstance();
  AudioSource* chime = audio.PlaySound("chime", 0);
  AudioSource* blip = audio.PlaySound("blip", 0);
  EXPECT_NEAR(audio._audioClips["chime"].length, 0.5f, 1e-3);
  EXPECT_NEAR(audio._audioClips["blip"].length, 0.3f, 1e-3);
  run(0.4f);
  EXPECT_TRUE(chime->isPlaying());
  EXPECT_FALSE(blip->isPlaying());
  run(0.15f);
  EXPECT_FALSE(chime->isPlaying());
}

TEST_F(SoundPlayer, WaitPlayEndRunsItsActionOnceThePlayerStops) {
  AudioManger& audio = AudioManger::getInstance();
  AudioSource* p = audio.PlaySound("long", 0);
  int done = 0;
  audio.WaitPlayEnd(p, [&] { ++done; });
  run(0.5f);
  EXPECT_EQ(done, 0);
  p->stop();  // a caller may cut a sound short ("appear_game_card")
  run(kFrame * 2);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(audio._soundSourcesList.size(), 1u);  // returned once, though two waits ended
}

TEST_F(SoundPlayer, AStopHeldPastItsSoundDoesNotCutTheNextSoundOnThatPlayer) {
  // The opening riffle is stopped a while after it starts; by then the riffle may be over
  // and its player handed on to the next card's flip.
  AudioManger& audio = AudioManger::getInstance();
  AudioSource* riffle = audio.PlaySound("ding", 0);
  const engine::SoundTicket ticket(riffle);
  EXPECT_TRUE(ticket.isPlaying());
  run(0.3f);
  EXPECT_FALSE(ticket.isPlaying());
  AudioSource* flip = audio.PlaySound("long", 0);
  ASSERT_EQ(flip, riffle);  // the same pooled player
  ticket.stop();
  EXPECT_TRUE(flip->isPlaying());
  EXPECT_FALSE(ticket.isPlaying());

  const engine::SoundTicket current(flip);
  current.stop();
  EXPECT_FALSE(flip->isPlaying());
  EXPECT_FALSE(engine::SoundTicket().isPlaying());
  engine::SoundTicket().stop();  // an empty ticket is harmless
}

TEST_F(SoundPlayer, PlayersSurviveASceneChangeAndEndWithTheEngine) {
  AudioManger& audio = AudioManger::getInstance();
  AudioSource* p = audio.PlaySound("long", 0);
  eng->world().destroyAllNonPersistent();
  run(kFrame);
  ASSERT_NE(object(), nullptr);
  EXPECT_TRUE(p->isPlaying());

  // A second engine (the next test, or a restart) gets a sound player of its own.
  {
    HeadlessAudioDevice otherDevice;
    engine::EngineConfig c;
    c.audio = &otherDevice;
    engine::Engine other(c);
    other.settings().setInt("is_sound", 0);
    AudioManger::resetInstance();
    EXPECT_FALSE(AudioManger::getInstance().isSound);
    EXPECT_EQ(&AudioManger::getInstance().audioPlayObject->world(), &other.world());
  }
  // That engine is gone, and its sound player with it: the next use builds a fresh one here.
  EXPECT_EQ(&AudioManger::getInstance().audioPlayObject->world(), &eng->world());
  EXPECT_TRUE(AudioManger::getInstance().isSound);
}

TEST(HeadlessAudioDevice, EndsClipsByItsClockAndLoopsPausesAndSuspends) {
  HeadlessAudioDevice dev;
  const engine::AudioClip clip = dev.addClip("Audios/x", tone(0.5f), 8000);
  ASSERT_TRUE(clip);
  EXPECT_FLOAT_EQ(clip.length, 0.5f);
  EXPECT_EQ(dev.findClip("Audios/x").id, clip.id);
  EXPECT_FALSE(dev.findClip("Audios/y"));

  const auto once = dev.createPlayer(), looped = dev.createPlayer(), paused = dev.createPlayer();
  dev.play(once, clip, 1, false);
  dev.play(looped, clip, 0.5f, true);
  dev.play(paused, clip, 1, false);
  dev.advance(0.2f);
  dev.pause(paused);
  EXPECT_FALSE(dev.isPlaying(paused));
  dev.advance(0.35f);
  EXPECT_FALSE(dev.isPlaying(once));
  EXPECT_TRUE(dev.isPlaying(looped));
  dev.resume(paused);
  dev.advance(0.25f);  // 0.45 s heard in all
  EXPECT_TRUE(dev.isPlaying(paused));
  dev.setSuspended(true);  // the window lost focus: nothing moves on
  dev.advance(5);
  EXPECT_TRUE(dev.isPlaying(paused));
  dev.setSuspended(false);
  dev.advance(0.1f);
  EXPECT_FALSE(dev.isPlaying(paused));
  EXPECT_TRUE(dev.isPlaying(looped));

  ASSERT_EQ(dev.history().size(), 3u);
  EXPECT_EQ(dev.history()[1].clip, "Audios/x");
  EXPECT_TRUE(dev.history()[1].loop);
  dev.play(once, engine::AudioClip{}, 1, false);  // the empty clip: silence, over at once
  EXPECT_FALSE(dev.isPlaying(once));
  EXPECT_EQ(dev.history().back().clip, "");
  dev.destroyPlayer(looped);
  EXPECT_FALSE(dev.isPlaying(looped));
  EXPECT_EQ(dev.playerCount(), 2);
}

TEST(HeadlessAudioDevice, UnreadableFilesGiveTheEmptyClip) {
  test::TempDir dir;
  HeadlessAudioDevice dev;
  {
    const test::LogCapture quiet;
    EXPECT_FALSE(dev.loadClip("a", dir.path() / "none.wav"));
    ASSERT_TRUE(engine::writeFileAtomic(dir.path() / "bad.wav", std::string_view("RIFF....WAVEjunk")));
    EXPECT_FALSE(dev.loadClip("b", dir.path() / "bad.wav"));
  }
  EXPECT_FALSE(dev.addClip("c", tone(0.1f), 0));
}

TEST(AudioSource, FollowsItsVolumeAndClosesItsPlayerWithItsNode) {
  HeadlessAudioDevice dev;
  engine::EngineConfig c;
  c.audio = &dev;
  engine::Engine eng(c);
  const engine::AudioClip clip = dev.addClip("Audios/m", tone(2), 8000);
  engine::Node* node = eng.world().createNode("Audio");
  auto* music = node->addComponent<AudioSource>();
  music->setClip(clip);
  music->setLoop(true);
  music->setPlayOnAwake(true);
  EXPECT_EQ(music->player(), 0u);
  eng.step(kFrame);  // starts with the component
  ASSERT_TRUE(music->isPlaying());
  music->setVolume(0.3f);
  EXPECT_FLOAT_EQ(dev.volume(music->player()), 0.3f);
  music->pause();
  EXPECT_FALSE(music->isPlaying());
  music->unPause();
  EXPECT_TRUE(music->isPlaying());
  node->destroy();
  eng.step(kFrame);
  EXPECT_EQ(dev.playerCount(), 0);
}

}  // namespace
