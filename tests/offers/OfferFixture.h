// The whole game on the headless driver with the local test store, for the offer flows: an
// offer window reached the way a player reaches it, bought through the test store's sheet
// with each of its outcomes, and the reward popup and sticker packs that follow played out.
#pragma once

#include <string>

#include "flows/FlowFixture.h"
#include "game/records/TimeKeys.h"
#include "game/services/Store.h"
#include "offers/OfferPack.h"
#include "services/LocalStore.h"

namespace offertest {

inline constexpr const char* kPackBtn = "MainScene/PageView/content/page1/packBtn";
inline constexpr const char* kSheet = "Canvas/storeSheet";
inline constexpr const char* kToast = "Canvas/noadtxt";

class OfferFlow : public flowtest::Flow {
 protected:
  tarnvale::LocalStore& store() {
    auto* s = dynamic_cast<tarnvale::LocalStore*>(tarnvale::Store::current());
    EXPECT_NE(s, nullptr) << "the start screen installs the local store";
    return *s;
  }

  /// A home offer of kind `packId` that started `secondsAgo` ago, in the records before launch.
  void offerRunning(int packId, int64_t secondsAgo = 0) {
    info().packTime1 = tarnvale::secondStamp(clock) - secondsAgo;
    info().packId = packId;
  }

  /// The local clock and the game both `seconds` on.
  void wait(float seconds) {
    clock.advanceSeconds(seconds);
    driver->advance(seconds);
  }

  /// Taps the window's buy button and, on the test store's sheet, its buy button; the store
  /// answers as `outcome` says.
  void buy(const std::string& window, tarnvale::LocalStoreOutcome outcome) {
    store().setOutcome(outcome);
    driver->advance(0.4f);  // the button pops in
    ASSERT_TRUE(driver->tap(window + "/bg/buyBtn"));
    driver->frame();
    ASSERT_TRUE(shown(kSheet)) << "the test store's sheet";
    ASSERT_TRUE(driver->tap(std::string(kSheet) + "/card/buyBtn"));
    driver->frame();
  }

  /// The reward popup claimed and flown home (on `scene`'s root), then every sticker pack
  /// that opens after it collected; returns how many packs opened.
  int collectRewards(const std::string& scene = "MainScene") {
    const std::string popup = scene + "/reward";
    if (!runUntil([&] { return shown(popup + "/claimBtn"); }, 2, "the reward popup")) return -1;
    driver->advance(0.8f);
    EXPECT_TRUE(driver->tap(popup + "/claimBtn"));
    if (!runUntil([&] { return driver->find(popup) == nullptr; }, 5, "the popup's flight")) return -1;
    int packs = 0;
    const std::string pack = scene + "/pasterReward";
    for (driver->frame(); driver->find(pack) && packs < 12; ++packs) {
      const std::string ok = pack + "/sheet/okBtn";
      if (!runUntil([&] { return shown(ok); }, 6, "the pack's OK button")) return -1;
      driver->advance(0.4f);
      EXPECT_TRUE(driver->tap(ok));
      // The next pack of a queue opens as this one goes.
      runUntil(
          [&] {
            engine::Node* n = driver->find(pack);
            return !n || !shown(ok);
          },
          4, "the pack to close");
      driver->advance(3.0f);
    }
    return packs;
  }

  /// What the player owns that an offer can add to.
  struct Owned {
    int coin, life, wild, undo, add5;
    bool removeAds;
    friend bool operator==(const Owned&, const Owned&) = default;
  };
  Owned owned() {
    const tarnvale::GameData& d = data();
    return {d.coin, d.life, d.tool_wild, d.tool_back, d.tool_add5, d.removeAds};
  }
};

}  // namespace offertest
