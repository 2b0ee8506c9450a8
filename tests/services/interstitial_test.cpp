// The interstitial after a won round's logo: on odd levels above 22 only, never with the
// ad-free state, the next one loaded after each close; and the round's own analytics lines.
#include <fstream>

#include <nlohmann/json.hpp>

#include "ServicesFixture.h"
#include "game/table/GameControl.h"
#include "game/table/GameScene.h"
#include "services/CloudClient.h"
#include "services/ServiceComponents.h"
#include "shell/GameBoot.h"

namespace servicestest {
namespace {

/// One board card, a 2, that goes on the A made the waste card below.
constexpr const char* kOneCardLevel = R"({"drawCardSize": 0, "drawCardList": [], "gameCardList": [
  {"key": 0, "point": 2, "color": 2, "specialType": 0, "position": {"x": 0, "y": 0}, "preCardList": []}]})";

class RoundAds : public Services {
 protected:
  /// The round on `level`, started with the ads and the analytics, dealt and idle.
  tarnvale::GameControl* openRound(int level, const std::filesystem::path& dataFolder = {}) {
    tarnvale::DataManager::GetGameData().curlevel = level;
    tarnvale::DataManager::GetGameData().freeUndo = true;
    tarnvale::DataManager::GetGameData().freeWild = true;
    tarnvale::DataManager::GetGameData().freeAdd5 = true;
    boot(std::nullopt, shippedAssets(), dataFolder);
    tarnvale::RecordsContext::reset();  // records and analytics in the engine's data folder
    if (dataFolder.empty()) tarnvale::RecordsContext::setDataFolder({});
    tarnvale::startAppServices(*eng);
    ads().initAdSDK(tarnvale::makePlatformAdService);
    tarnvale::registerGameComponents();  // the round's layout holds the settings corner
    tarnvale::registerGameScene(*eng);
    eng->resources().putText("Maps/map" + std::to_string(level), kOneCardLevel);
    eng->scenes().load("GameScene");
    for (int i = 0; i < 900; ++i) {
      driver->frame();
      tarnvale::GameControl* g = tarnvale::ConstValue::gameControl.get();
      if (g && g->roundStarted() && g->isIdle()) return g;
    }
    ADD_FAILURE() << "the round did not settle";
    return nullptr;
  }
  /// Clears the board and runs past the logo (but not to the win window).
  void winRound(tarnvale::GameControl& g) {
    tarnvale::Card* waste = g.curCard.get();
    ASSERT_NE(waste, nullptr);
    waste->m_color = 4;
    waste->m_point = 1;
    ASSERT_TRUE(g.gameCards[0]->clickEvent());
    driver->advance(2.5f);
    ASSERT_TRUE(g.logo->activeSelf());
  }
};

TEST_F(RoundAds, InterstitialAfterTheLogoOnOddLevelsAboveTwentyTwoUnlessAdFree) {
  struct Case {
    int level;
    bool removeAds;
    bool shown;
  };
  for (const Case c : {Case{23, false, true}, Case{24, false, false}, Case{23, true, false}, Case{25, false, true}}) {
    SCOPED_TRACE("level " + std::to_string(c.level) + (c.removeAds ? " ad-free" : ""));
    tarnvale::DataManager::GetGameData().removeAds = c.removeAds;
    const int before = log.countExact("attribution sent: interstitial_shown");
    tarnvale::GameControl* g = openRound(c.level);
    ASSERT_NE(g, nullptr);
    winRound(*g);
    EXPECT_EQ(find("Canvas/adInterstitial") != nullptr, c.shown);
    EXPECT_EQ(log.countExact("attribution sent: interstitial_shown") - before, c.shown ? 1 : 0);
    if (!c.shown) continue;
    // It covers the round in front of everything, and after it closes the next one loads.
    engine::Node* canvas = engine::Canvas::find(eng->world());
    EXPECT_EQ(canvas->children().back()->name(), "adInterstitial");
    EXPECT_FALSE(local()->isInterstitialReady());
    ASSERT_TRUE(driver->tap("Canvas/adInterstitial/card/closeBtn"));
    driver->frame();
    EXPECT_EQ(find("Canvas/adInterstitial"), nullptr);
    EXPECT_TRUE(local()->isInterstitialReady());
  }
}

TEST_F(RoundAds, RoundStartIsLoggedWithItsLevel) {
  tarnvale::GameControl* g = openRound(23, dataDir());
  ASSERT_NE(g, nullptr);
  std::ifstream in(dataDir() / tarnvale::CloudClient::kAnalyticsFile);
  std::string first;
  ASSERT_TRUE(std::getline(in, first));
  EXPECT_EQ(nlohmann::json::parse(first), nlohmann::json({{"event", "level_start"}, {"level", 23}}));
}

}  // namespace
}  // namespace servicestest
