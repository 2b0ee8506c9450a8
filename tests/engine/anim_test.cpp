// Named clips on the frame clock and particle effects that clear themselves away.
#include <gtest/gtest.h>

#include "AssetDir.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Effects.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/ui/Image.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

// Checks animation clips and particle effects by stepping a real engine in fixed frames of 1/60 s
// and reading the node's pose, sprite or particles afterwards. Clips are built from inline JSON
// and effects from files in a temporary assets folder, so a time in the data turns directly into a
// frame count. The engine's time scale drives both, and setting it to 0 must freeze them. Node
// handles tell whether an effect has removed itself.
constexpr float kFrame = 1.0f / 60.0f;

void frames(Engine& e, int n) {
  for (int i = 0; i < n; ++i) e.step(kFrame);
}

// A clip that fails to parse is reported with the parser's message and replaced by an empty one,
// so the test goes on instead of dereferencing nothing.
AnimationClip clipFromJson(const std::string& name, const char* text) {
  std::string error;
  auto clip = AnimationClip::fromJson(name, nlohmann::json::parse(text), error);
  EXPECT_TRUE(clip) << error;
  return clip ? *clip : AnimationClip{};
}

}  // namespace

TEST(Animator, PlaysOnceWithACallbackOrLoopsAndPausesWithTime) {
  Engine engine;
  Node* hammer = engine.world().createNode("Hummer");
  auto* anim = hammer->addComponent<Animator>();
  anim->addClip(clipFromJson("hammerBeat", R"({"tracks": [{"property": "rotation", "keys": [[0, 0], [0.5, 90], [1, 0]]},
                                                         {"property": "alpha", "keys": [[0, 1], [1, 0.5]]}]})"));
  int done = 0;
  ASSERT_TRUE(anim->play("hammerBeat", false, [&] { ++done; }));
  // 30 frames are 0.5 s: rotation is at its middle key, 90, and alpha is halfway from 1 to 0.5, so
  // 0.75.
  frames(engine, 30);
  EXPECT_NEAR(hammer->localEuler().z, 90, 0.01f);
  EXPECT_NEAR(hammer->color().a, 0.75f, 0.01f);
  engine.setTimeScale(0);
  frames(engine, 100);
  EXPECT_NEAR(hammer->localEuler().z, 90, 0.01f);
  engine.setTimeScale(1);
  // 59 unpaused frames in all, just short of the clip's 1 s. The next two pass the end, so
  // rounding in the summed frame times can't decide the result.
  frames(engine, 29);
  EXPECT_EQ(done, 0);
  frames(engine, 2);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_NEAR(hammer->localEuler().z, 0, 0.01f);  // ends on its last pose
  frames(engine, 60);
  EXPECT_EQ(done, 1);

  ASSERT_TRUE(anim->play("hammerBeat", true, [&] { ++done; }));
  // Rotation climbs 0 to 90 in the first 0.5 s, so 0.25 s into the round gives 45. The callback
  // must stay silent when a looping clip wraps round.
  frames(engine, 75);  // 1.25 s: a quarter into the second round
  EXPECT_TRUE(anim->isPlaying());
  EXPECT_NEAR(hammer->localEuler().z, 45, 0.5f);
  EXPECT_EQ(done, 1);

  test::LogCapture log{engine::LogLevel::Info};
  EXPECT_FALSE(anim->play("nope"));
  EXPECT_EQ(log.countWith({"Hummer", "nope"}), 1);
}

TEST(Animator, RelativeTracksAndSpritesOnChildNodes) {
  test::AssetDir assets;
  assets.write("chain/a.svg", "<svg width=\"10\" height=\"10\"/>");
  assets.write("chain/b.svg", "<svg width=\"10\" height=\"10\"/>");
  Engine engine(assets.config());
  Node* card = engine.world().createNode("card");
  card->setLocalPosition(100, 50);
  Node* chain = engine.world().createNode("chain", card);
  auto* picture = chain->addComponent<Image>("chain/a");
  auto* anim = card->addComponent<Animator>();
  anim->addClip(clipFromJson("chain_shake", R"({"duration": 0.5, "tracks": [
      {"property": "position", "relative": true, "keys": [[0, [0, 0]], [0.25, [10, 0]], [0.5, [0, 0]]]},
      {"path": "chain", "property": "sprite", "keys": [[0, "chain/a"], [0.2, "chain/b"]]}]})"));
  anim->play("chain_shake");
  // 0.25 s: the relative track adds its peak offset of 10 to the card's own x of 100, and the
  // sprite key at 0.2 s has passed.
  frames(engine, 15);
  EXPECT_NEAR(card->localPosition().x, 110, 0.01f);  // shaken around where it lies
  EXPECT_EQ(picture->sprite(), "chain/b");
  frames(engine, 20);
  EXPECT_NEAR(card->localPosition().x, 100, 0.01f);

  // A clip started from another's callback runs; a destroyed node never calls back.
  int calls = 0;
  anim->play("chain_shake", false, [&] { anim->play("chain_shake", false, [&] { ++calls; }); });
  // The first run ends at 0.5 s, or 30 frames, so by frame 31 the run started inside its callback
  // is playing. The 60 frames after the destroy would be enough to finish it.
  frames(engine, 31);
  EXPECT_TRUE(anim->isPlaying());
  card->destroy();
  frames(engine, 60);
  EXPECT_EQ(calls, 0);
}

TEST(Animator, ClipsRoundTripThroughJson) {
  // The scale keys are deliberately out of time order, and one value is a single number instead of
  // a pair.
  const AnimationClip clip = clipFromJson("break", R"({"duration": 0.8, "tracks": [
      {"path": "left", "property": "scale", "step": true, "keys": [[0.4, [1, 1]], [0, 2]]},
      {"property": "sprite", "keys": [[0, "a"]]}]})");
  EXPECT_EQ(clip.tracks[0].keys.front().time, 0);                 // keys sorted by time
  EXPECT_EQ(clip.tracks[0].keys.front().value, (Vec3{2, 2, 1}));  // a plain number scales x and y
  std::string error;
  const auto again = AnimationClip::fromJson("break", clip.toJson(), error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(again->toJson(), clip.toJson());
  EXPECT_FALSE(AnimationClip::fromJson(
      "x", nlohmann::json::parse(R"({"tracks": [{"property": "colour", "keys": [[0, 1]]}]})"), error));
  EXPECT_NE(error.find("colour"), std::string::npos);
}

TEST(Animator, AClipAskedForBeforeTheFirstUpdateIsNotReplacedByTheIdleClip) {
  Engine engine;
  Node* badge = engine.world().createNode("badge");
  auto* anim = badge->addComponent<Animator>();
  anim->addClip(clipFromJson("idle", R"({"tracks": [{"property": "rotation", "keys": [[0, 0], [1, 10]]}]})"));
  anim->addClip(clipFromJson("no.3", R"({"tracks": [{"property": "rotation", "keys": [[0, 0], [1, 90]]}]})"));
  anim->setAutoPlay("idle");
  // Played before any frame has run, while the auto-play clip is still waiting to start. After 0.5
  // s this clip stands at 45 degrees; the idle clip would stand at 5.
  ASSERT_TRUE(anim->play("no.3"));
  frames(engine, 30);
  EXPECT_EQ(anim->currentClip(), "no.3");
  EXPECT_NEAR(badge->localEuler().z, 45, 1.0f);

  // Switched off and on again with nothing asked for: the idle clip starts afresh.
  badge->setActive(false);
  frames(engine, 5);
  badge->setActive(true);
  frames(engine, 1);
  EXPECT_EQ(anim->currentClip(), "idle");
}

TEST(Effects, ParticlesFlyAndTheNodeRemovesItselfAfterItsLife) {
  test::AssetDir assets;
  assets.write("Particals/glow1.json", R"({"burst": 12, "lifetime": 0.5, "speed": 100, "gravity": [0, -50],
                                           "startSize": 20, "endSize": 0, "life": 0.8})");
  Engine engine(assets.config());
  Node* starBtn = engine.world().createNode("starBtn");
  Node* fx = Effects::spawn(engine, "Particals/glow1", starBtn, {0, 40, 0});
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->parent(), starBtn);
  EXPECT_EQ(fx->name(), "glow1");
  EXPECT_EQ(fx->localPosition(), (Vec3{0, 40, 0}));
  // The effect deletes its own node, so the raw pointer must not be used after that; the handle
  // turns false instead.
  const NodeHandle handle = fx->handle();
  auto* emitter = fx->getComponent<ParticleEmitter>();
  ASSERT_NE(emitter, nullptr);

  // Speed 100 for 0.1 s gives a distance of 10. Gravity shifts that by only about 0.25, well
  // inside the tolerance.
  frames(engine, 6);  // 0.1 s
  ASSERT_EQ(emitter->particles().size(), 12u);
  const Particle& p = emitter->particles()[0];
  EXPECT_NEAR(std::hypot(p.position.x, p.position.y), 10, 1.5f);
  EXPECT_LT(p.size, 20);
  engine.setTimeScale(0);
  frames(engine, 60);
  EXPECT_EQ(emitter->particles().size(), 12u);  // paused with the game
  engine.setTimeScale(1);
  // 31 unpaused frames, about 0.52 s: the particles are gone, but the node stays until its own 0.8
  // s are over.
  frames(engine, 25);  // past their 0.5 s
  EXPECT_TRUE(emitter->particles().empty());
  EXPECT_TRUE(handle);
  frames(engine, 20);  // past the effect's 0.8 s
  EXPECT_FALSE(handle);
}

TEST(Effects, AMissingEffectStillGivesANodeThatGoesAway) {
  test::AssetDir assets;
  Engine engine(assets.config());
  test::LogCapture log{engine::LogLevel::Info};
  Node* fx = Effects::spawn(engine, "Particals/nothing", nullptr);
  // The second request for the same missing effect must not add another log line.
  Effects::spawn(engine, "Particals/nothing", nullptr);
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(log.countWith({"Particals/nothing"}), 1);
  const NodeHandle handle = fx->handle();
  frames(engine, 40);
  EXPECT_FALSE(handle);
}
