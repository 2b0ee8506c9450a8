// The headless driver: frames of 1/60 s, taps by path through the input system, the scene
// dump, and scripts.
#include <gtest/gtest.h>

#include <sstream>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/headless/HeadlessDriver.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputBlocker.h"
#include "engine/ui/Text.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

// A home screen in miniature: a play button that writes its label, and an overlay panel.
void buildHome(Engine& e) {
  Node* canvas = Canvas::create(e.world());
  Node* bg = e.world().createNode("bg", canvas);
  Node* play = e.world().createNode("playBtn", bg);
  play->setLocalPosition(0, -200);
  play->setSize({200, 80});
  play->addComponent<Image>("ui/play");
  auto* label = e.world().createNode("lvText", bg)->addComponent<Text>("Level 1");
  play->addComponent<Button>()->addClick([label] { label->setText("Level 2 of 1000"); });
  Node* panel = e.world().createNode("panel", canvas);
  panel->setSize({720, 1280});
  panel->addComponent<InputBlocker>();
  panel->setActive(false);
}

class HeadlessTest : public ::testing::Test {
 protected:
  HeadlessTest() : driver_(engine_) {
    engine_.scenes().registerScene("MainScene", buildHome);
    engine_.scenes().load("MainScene");
    driver_.frame();
  }
  int run(const std::string& script, std::string* dumps = nullptr) {
    std::istringstream in(script);
    std::ostringstream out;
    const int rc = runScript(driver_, in, out, "test.script");
    if (dumps) *dumps = out.str();
    return rc;
  }

  Engine engine_;
  HeadlessDriver driver_;
};

}  // namespace

TEST_F(HeadlessTest, AdvanceRunsWholeFramesOfASixtiethAndCarriesTheRest) {
  const uint64_t f0 = engine_.frameCount();
  EXPECT_EQ(driver_.advance(0.5f), 30);
  EXPECT_EQ(driver_.advance(0.7f), 42);
  EXPECT_EQ(driver_.advance(1.0f / 120), 0);
  EXPECT_EQ(driver_.advance(1.0f / 120), 1);
  EXPECT_EQ(driver_.advance(0), 0);
  EXPECT_EQ(engine_.frameCount() - f0, 73u);
  EXPECT_NEAR(engine_.time() - 1.0 / 60, 73.0 / 60, 1e-4);
}

TEST_F(HeadlessTest, TapsGoThroughInputAndTheDumpShowsTheScene) {
  EXPECT_TRUE(driver_.tap("bg/playBtn"));  // found below the canvas too
  EXPECT_EQ(driver_.field("Canvas/bg/lvText", "text"), "Level 2 of 1000");
  driver_.find("Canvas/bg/lvText")->getComponent<Text>()->setText("Level 1");
  driver_.find("Canvas/panel")->setActive(true);
  EXPECT_FALSE(driver_.tap("Canvas/bg/playBtn"));  // the panel is in front
  EXPECT_EQ(driver_.field("Canvas/bg/lvText", "text"), "Level 1");

  const nlohmann::json tree = driver_.dumpTree();
  EXPECT_EQ(tree["scene"], "MainScene");
  const nlohmann::json& canvas = tree["roots"][0];
  EXPECT_EQ(canvas["name"], "Canvas");
  const nlohmann::json& play = canvas["children"][0]["children"][0];
  EXPECT_EQ(play["name"], "playBtn");
  EXPECT_EQ(play["position"], nlohmann::json::parse("[0, -200]"));
  EXPECT_EQ(play["sprite"], "ui/play");
  EXPECT_EQ(play["fill"], 1);
  EXPECT_EQ(play["interactable"], true);
  EXPECT_EQ(play["alpha"], 1);
  EXPECT_EQ(canvas["children"][1]["active"], true);
}

TEST_F(HeadlessTest, AScriptTapsWaitsChecksAndDumps) {
  std::string dumps;
  const int rc =
      run("# start the round\n"
          "\n"
          "tap Canvas/bg/playBtn\n"
          "wait 0.5\n"
          "expect Canvas/bg/lvText text Level 2 of 1000\n"
          "expect \"Canvas/bg/playBtn\" y -200\n"
          "expect Canvas/panel active false\n"
          "expect Canvas/nothing exists false\n"
          "timescale 0\n"
          "tapat 0 -200   # taps still arrive while paused\n"
          "dump Canvas/bg/lvText\n"
          "dump\n",
          &dumps);
  EXPECT_EQ(rc, 0);
  std::istringstream lines(dumps);
  std::string first, second;
  ASSERT_TRUE(std::getline(lines, first));
  ASSERT_TRUE(std::getline(lines, second));
  EXPECT_EQ(nlohmann::json::parse(first)["text"], "Level 2 of 1000");
  EXPECT_EQ(nlohmann::json::parse(second)["scene"], "MainScene");
  EXPECT_EQ(engine_.timeScale(), 0);
}

TEST_F(HeadlessTest, FailedChecksAndBadLinesGiveNonZeroResults) {
  test::LogCapture log{engine::LogLevel::Info};
  std::string dumps;
  EXPECT_EQ(run("expect Canvas/bg/lvText text Level 9\ndump Canvas/bg\n", &dumps), 1);
  EXPECT_EQ(log.countWith({"test.script:1", "Level 1", "Level 9"}), 1);
  EXPECT_FALSE(dumps.empty());  // the script went on after the failed check

  EXPECT_EQ(run("tap Canvas/bg/missing\n"), 1);
  EXPECT_EQ(run("expect Canvas/bg/lvText colour red\n"), 1);
  EXPECT_EQ(run("wait 0.1\njump 3\ndump\n", &dumps), 2);
  EXPECT_TRUE(dumps.empty());  // stopped at the unknown command
  EXPECT_EQ(log.countWith({"test.script:2", "jump"}), 1);
  EXPECT_EQ(run("wait soon\n"), 2);
  EXPECT_EQ(run("tap \"Canvas/bg\n"), 2);
}

TEST_F(HeadlessTest, ShotsGoToTheFrontEndsHookAtTheScriptsMoment) {
  test::LogCapture log{engine::LogLevel::Info};
  std::vector<std::pair<std::string, std::string>> shots;  // file, label text at that moment
  bool writable = true;
  auto hook = [&](const std::string& file) {
    shots.emplace_back(file, driver_.field("Canvas/bg/lvText", "text").value_or("?"));
    return writable;
  };
  auto runWith = [&](const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out;
    return runScript(driver_, in, out, "shots.script", hook);
  };

  EXPECT_EQ(runWith("shot \"before tap.png\"\ntap Canvas/bg/playBtn\nwait 0.1\nshot after.png\n"), 0);
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(shots[0], std::make_pair(std::string("before tap.png"), std::string("Level 1")));
  EXPECT_EQ(shots[1], std::make_pair(std::string("after.png"), std::string("Level 2 of 1000")));

  // A picture that could not be written fails the run, and the script goes on.
  writable = false;
  EXPECT_EQ(runWith("shot full-disk.png\nexpect Canvas/bg/lvText text Level 2 of 1000\n"), 1);
  EXPECT_EQ(log.countWith({"shots.script:1", "full-disk.png", "not written"}), 1);

  EXPECT_EQ(runWith("shot\n"), 2);
  EXPECT_EQ(runWith("shot a.png b.png\n"), 2);
  EXPECT_EQ(shots.size(), 3u);  // neither malformed line reached the hook

  // A shot after a failed check is not taken: it would not show what the script claims.
  // The next check that holds makes the shot after it count again.
  writable = true;
  EXPECT_EQ(runWith("expect Canvas/bg/lvText text Level 355\nshot specials.png\nshot next.png\n"), 1);
  EXPECT_EQ(log.countWith({"shots.script:2", "specials.png", "not taken", "line 1 failed"}), 1);
  ASSERT_EQ(shots.size(), 4u);
  EXPECT_EQ(shots.back().first, "next.png");

  // Headless, with no renderer: logged, failed, and the checks after it still run.
  std::string dumps;
  EXPECT_EQ(run("shot board.png\ndump Canvas/bg\n", &dumps), 1);
  EXPECT_EQ(log.countWith({"test.script:1", "board.png", "no renderer"}), 1);
  EXPECT_FALSE(dumps.empty());
}
