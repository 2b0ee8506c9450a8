// Scene changes at the end of the frame, persistent roots, and background loads that hold
// at 0.9 until activation.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

// Drives scene loads one engine step at a time and checks which nodes exist between the steps.
// Both registered scenes build a single root node named like the scene, with a component that adds
// one to a counter the fixture keeps under that name. The tests ask for a load, step the engine,
// then look the root up by name: a null result means the scene is not in the world.
struct Starts : Component {
  explicit Starts(int& n) : n_(n) {}
  void start() override { ++n_; }
  int& n_;
};

class ScenesTest : public ::testing::Test {
 protected:
  ScenesTest() {
    for (const char* name : {"StartScene", "MainScene"})
      engine_.scenes().registerScene(
          name, [this, name](Engine& e) { e.world().createNode(name)->addComponent<Starts>(started_[name]); });
  }
  SceneManager& scenes() { return engine_.scenes(); }
  Node* root(const char* name) { return engine_.world().find(name); }

  // Declared before engine_ so that it is destroyed after it: components in the engine hold
  // references into this map, and a std::map keeps those valid while other names are added.
  std::map<std::string, int> started_;
  Engine engine_;
};

}  // namespace

TEST_F(ScenesTest, LoadSwapsScenesAtTheEndOfTheFrameAndKeepsPersistentRoots) {
  scenes().load("StartScene");
  EXPECT_EQ(root("StartScene"), nullptr);
  engine_.step(1 / 60.f);
  ASSERT_NE(root("StartScene"), nullptr);
  EXPECT_EQ(scenes().current(), "StartScene");
  EXPECT_EQ(started_["StartScene"], 0);  // starts with the next frame
  Node* sound = engine_.world().createNode("AudioManger");
  sound->setPersistent(true);
  engine_.step(1 / 60.f);
  EXPECT_EQ(started_["StartScene"], 1);

  // A handle can still be asked after its node is gone, which a raw pointer could not.
  const NodeHandle old = root("StartScene")->handle();
  scenes().load("MainScene");
  EXPECT_TRUE(old);  // the asking frame finishes in the old scene
  engine_.step(1 / 60.f);
  EXPECT_FALSE(old);
  EXPECT_NE(root("MainScene"), nullptr);
  EXPECT_EQ(root("AudioManger"), sound);
  EXPECT_EQ(scenes().current(), "MainScene");

  test::LogCapture log{engine::LogLevel::Info};
  scenes().load("NoScene");
  engine_.step(1 / 60.f);
  EXPECT_EQ(scenes().current(), "MainScene");
  EXPECT_EQ(log.countWith({"NoScene"}), 1);
}

TEST_F(ScenesTest, BackgroundLoadHoldsAtNinetyPercentUntilActivated) {
  scenes().load("StartScene");
  engine_.step(1 / 60.f);
  AsyncLoad& load = scenes().loadAsync("MainScene");
  EXPECT_EQ(load.progress(), 0);
  std::vector<float> progress;
  for (int i = 0; i < 3; ++i) {
    engine_.step(1 / 60.f);
    progress.push_back(load.progress());
  }
  EXPECT_LT(progress[0], progress[1]);
  EXPECT_LT(progress[1], progress[2]);
  EXPECT_EQ(progress[2], 0.9f);
  engine_.setTimeScale(0);  // loading does not wait for game time
  for (int i = 0; i < 20; ++i) engine_.step(1 / 60.f);
  EXPECT_EQ(load.progress(), 0.9f);
  EXPECT_FALSE(load.isDone());
  EXPECT_NE(root("StartScene"), nullptr);
  EXPECT_EQ(root("MainScene"), nullptr);

  load.setAllowSceneActivation(true);
  engine_.step(1 / 60.f);
  EXPECT_TRUE(load.isDone());
  EXPECT_EQ(load.progress(), 1);
  EXPECT_EQ(root("StartScene"), nullptr);
  EXPECT_NE(root("MainScene"), nullptr);
  EXPECT_EQ(scenes().current(), "MainScene");
  EXPECT_FALSE(scenes().loading());
}

TEST_F(ScenesTest, ALaterLoadReplacesAWaitingBackgroundLoad) {
  AsyncLoad& first = scenes().loadAsync("MainScene");
  // With activation already allowed, the background load would not stop at 0.9, so MainScene stays
  // away because the later load replaced it.
  scenes().allowActivation();
  scenes().load("StartScene");
  // Twice the three steps that take a load to 0.9 in the test above.
  for (int i = 0; i < 6; ++i) engine_.step(1 / 60.f);
  EXPECT_TRUE(first.cancelled());
  EXPECT_FALSE(first.isDone());
  EXPECT_EQ(scenes().current(), "StartScene");
  EXPECT_EQ(root("MainScene"), nullptr);
}
