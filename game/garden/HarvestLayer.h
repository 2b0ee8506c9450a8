// The golden garden window ("Prefabs/harvest"), opened from the home screen's garden
// button. A grown field is collected for 2200 coins: the 24 plants and the four butterflies
// fly off, a glow rises, and ten coins of 220 hop to the top bar's counter, which slides down
// to meet them. While grown, a video adds 300 coins to the collection; once a day, while
// growing, a video makes the field ready at once. Coins and stamps are saved before any of
// that moves. Depends on the records, the growth rule, the home screen (top bar, counter,
// garden button), the ad facade, analytics, the window helpers and the sound player.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "game/services/iCabkll.h"

namespace engine {
class Button;
}  // namespace engine

namespace tarnvale {

class HarvestLayer : public engine::Component, public iCabkll {
 public:
  /// Lets window templates name this component.
  static void registerTemplateType();
  /// The pictures the window template names.
  struct Sprites {
    /// Plants: [0] grown, [1] just sown; [2] sprouting and [3] budding (optional stages
    /// of a growing field; without them the sown look stays).
    std::vector<std::string> seedSp;
    /// Butterflies of the four corners: [0] ready, [1] growing.
    std::array<std::string, 2> hudieSp;
    /// Collect button: [0] active, [1] waiting.
    std::array<std::string, 2> collectSp;
    /// One flying coin of the collection.
    std::string coinTemplate = "Prefabs/coin_spine";
  };
  static constexpr int kPlots = 24;
  static constexpr int kCorners = 4;
  /// Where the collect button stands beside the video button, and alone.
  static constexpr engine::Vec3 kCollectBeside{-151.5f, -501, 0};
  static constexpr engine::Vec3 kCollectAlone{0, -501, 0};

  explicit HarvestLayer(Sprites sprites)
      : seedSp(std::move(sprites.seedSp)),
        hudieSp(std::move(sprites.hudieSp)),
        collectSp(std::move(sprites.collectSp)),
        coinTemplate(std::move(sprites.coinTemplate)) {}

  engine::Node* tudiObject = nullptr;
  std::vector<std::string> seedSp;
  std::array<std::string, 2> hudieSp;
  std::array<std::string, 2> collectSp;
  std::string coinTemplate;
  /// The 24 plant animations of a collection (one slot per plot).
  std::vector<engine::TweenHandle> huaSeqs = std::vector<engine::TweenHandle>(kPlots);
  engine::Button* collectBtn = nullptr;
  engine::Button* videoBtn = nullptr;
  engine::Button* videoBtn2 = nullptr;
  engine::Button* closeBtn = nullptr;
  /// The countdown ("time", its text "time/Text").
  engine::Node* harvestTxt = nullptr;
  /// Seconds left.
  int totalTime = 3600;
  /// Today's speed-up has not been used.
  bool canSpeed = false;
  /// The video asked for last is the speed-up (else the add-coins video).
  bool goSpeed = false;

  void collectClick();
  /// The add-coins video (only while grown).
  void videoClick();
  /// The speed-up video (only while growing, once a day).
  void videoClick222();
  void closeClick();
  /// Five seconds after a collection: the buttons come back.
  void refresh();
  /// Shows the four butterflies' spots and hides the four "flyAni" objects.
  void hudieFly();
  void onCloseCallBack() override;
  void onCompleteCallBack() override;

  /// Coins the top bar shows right now during a flight.
  int shownCoin() const { return shownCoin_; }
  /// A collection's flight is under way (the close button waits for refresh).
  bool collecting() const { return collecting_; }

  void awake() override;
  void onDestroy() override;

 private:
  void Timer();
  /// Credits the collection (plus `extraCoins` of the video) and saves, then starts its
  /// animations; false when the field is not grown or a collection is under way.
  bool collect(int extraCoins);
  void restoreTopBar();
  void freeCoin();
  void DoSpeed();
  void glow();
  void readyLook();
  void growingLook(int remaining);
  std::string stageSprite(int stage) const;
  void setPlants(const std::string& sprite);
  void setButterflies(const std::string& sprite);
  void setCollectSprite(int entry);
  void showCountdown(int seconds);
  void flyPlant(int k);
  void flyButterfly(int j);
  void coinFlight();

  std::array<engine::Node*, kPlots> plots_{};
  std::array<engine::Node*, kCorners> corners_{};
  std::array<engine::NodeHandle, kPlots> flowers_{};
  std::array<engine::NodeHandle, kCorners> butterflies_{};
  int stage_ = -1;  ///< the plants' look shown, by harvestStage
  int shownCoin_ = 0;
  int landed_ = 0;  ///< coins of the flight that reached the counter
  // The home top bar while a flight has it in front: where it belongs.
  engine::NodeHandle topBar_;
  engine::Vec3 topBarPos_{};
  int topBarIndex_ = -1;
  bool collecting_ = false;
  bool closed_ = false;
};

}  // namespace tarnvale
