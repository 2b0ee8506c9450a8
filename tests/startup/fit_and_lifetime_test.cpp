// Screen shapes (the fit factor, the narrow rule of windows, the wide rule of the start
// background) and AutoDestroy.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "StartupFixture.h"
#include "engine/resources/Templates.h"
#include "uikit/AutoDestroy.h"
#include "uikit/ScreenFit.h"

namespace startuptest {
namespace {

using tarnvale::ScreenFit;

// Checks the scaling that fits the UI to a screen's shape, then the component that removes its
// node after a set time. The shape test boots the game once per screen size and compares scales;
// the other two build nodes from JSON descriptions, so the reading of the component's fields is
// exercised along with its countdown.
TEST_F(Startup, ScreenShapesScaleWindowsAndTheStartBackground) {
  struct Case {
    int w, h;
    float a;
    float window;      // scale a narrow-rule window gets
    float background;  // scale of the start screen's "bg"
  };
  // The factor is the screen's width over height divided by 720/1280: 1080/2340 is 0.4615, and
  // over 0.5625 gives 0.8205. Windows take it only below 1, the background only above 1.
  const Case cases[] = {
      {1080, 2340, 0.8205f, 0.8205f, 1},
      {1536, 2048, 1.3333f, 1, 1.3333f},
      {720, 1280, 1, 1, 1},
      {1440, 2560, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    // gtest runs SetUp once per test, so each further case has to tear down and set up by hand
    // before launching at its own size.
    TearDown();
    SetUp();
    launch(5, c.w, c.h);
    driver->frame();
    EXPECT_NEAR(ScreenFit::factor(*eng), c.a, 1e-4);
    engine::Node* bg = driver->find("StartScene/bg");
    ASSERT_NE(bg, nullptr);
    EXPECT_NEAR(bg->localScale().x, c.background, 1e-4);
    EXPECT_NEAR(bg->localScale().y, c.background, 1e-4);
    EXPECT_FLOAT_EQ(bg->localScale().z, 1);

    engine::Node* window = eng->world().createNode("window", nullptr);
    ScreenFit::applyNarrow(window);
    EXPECT_NEAR(window->localScale().x, c.window, 1e-4);
    EXPECT_NEAR(window->localScale().y, c.window, 1e-4);
    EXPECT_FLOAT_EQ(window->localScale().z, 1);
    EXPECT_EQ(ScreenFit::applyWide(nullptr), false);
  }
}

TEST_F(Startup, AutoDestroyRemovesItsNodeAfterItsTime) {
  launch(5);
  // Returns a handle, not a pointer, because the checks below ask about the node after it may have
  // been destroyed.
  auto make = [&](const nlohmann::json& component) {
    return eng->templates()
        .instantiateDescription({{"name", "fx"}, {"components", nlohmann::json::array({component})}}, nullptr)
        ->handle();
  };
  const engine::NodeHandle timed = make({{"type", "AutoDestroy"}, {"time", 2}});
  const engine::NodeHandle kept = make({{"type", "AutoDestroy"}});
  const engine::NodeHandle zero = make({{"type", "AutoDestroy"}, {"time", 0}});
  ASSERT_NE(timed->getComponent<tarnvale::AutoDestroy>(), nullptr);
  EXPECT_FLOAT_EQ(kept->getComponent<tarnvale::AutoDestroy>()->time, -1);

  // 1.95 s falls short of the 2 s limit; the next 0.1 s brings the total to 2.05 s, past it.
  driver->advance(1.95f);
  EXPECT_TRUE(timed);
  driver->advance(0.1f);
  EXPECT_FALSE(timed);
  driver->advance(60);
  EXPECT_TRUE(kept);
  EXPECT_TRUE(zero);
}

TEST_F(Startup, AutoDestroyWithAnUnreadableTimeIsLeftOut) {
  launch(5);
  // The bad value costs only the component: the node itself is still built.
  engine::Node* n = eng->templates().instantiateDescription(
      {{"name", "fx"}, {"components", nlohmann::json::array({{{"type", "AutoDestroy"}, {"time", "soon"}}})}}, nullptr);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->getComponent<tarnvale::AutoDestroy>(), nullptr);
  bool named = false;
  for (const auto& l : log.lines) named = named || l.find("\"time\"") != std::string::npos;
  EXPECT_TRUE(named);
}

}  // namespace
}  // namespace startuptest
