// The countdown of the running home offer, on the home screen's pack button (`isIcon`) and
// inside the offer windows: seconds left of the offer's length since `TimeInfo.packTime1`,
// from the local clock once a second. The offer ends (packTime1 -1, saved, this element
// hidden) when its time is up, when the clock was set back before its start, or when
// `packId` names no offer. The button shows the running offer's art and opens its window.
// Depends on the time-keyed record, the local clock, the tweens and the home screen.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/scene/Component.h"

namespace engine {
class Text;
}

namespace tarnvale {

class PackTimer : public engine::Component {
 public:
  static constexpr int WELCOME_PACK = 0;
  static constexpr int LIMITED_PACK = 1;
  static constexpr int REMOVEAD_PACK = 2;
  static constexpr int LUXURY_PACK = 3;
  /// Tween id of the button's pulse.
  static constexpr const char* kPulse = "PackPulse";

  /// What a template gives the countdown.
  struct Settings {
    bool isIcon = true;
    std::string welcomeSp, limitedSp, removeadSp;
  };
  PackTimer() = default;
  explicit PackTimer(Settings s)
      : isIcon(s.isIcon),
        welcomeSp(std::move(s.welcomeSp)),
        limitedSp(std::move(s.limitedSp)),
        removeadSp(std::move(s.removeadSp)) {}

  /// The countdown text (child "timeTxt").
  engine::Text* timeTxt = nullptr;
  /// Seconds left; 3600 until computed.
  int totalTime = 3600;
  /// Not used.
  int curSecond = 0;
  /// The running offer's length in seconds; 100 until an offer kind sets it.
  int COUNT_TIME = 100;
  /// On the home pack button (true) or inside an offer window (false).
  bool isIcon = true;
  /// The button's art for the welcome, limited and remove-ad offers; luxury uses limitedSp.
  std::string welcomeSp, limitedSp, removeadSp;

  /// Starts the countdown of the running offer, or ends what is left of one.
  void show();
  /// The tick, once a second while the offer runs.
  void Timer();
  /// The button: the window of the running offer over the home screen.
  void OnClick();
  /// Does nothing.
  void refresh() {}

  /// Length of offer kind `packId` in seconds, or 0 for a kind no offer has.
  static int countTime(int packId);
  /// The window template of offer kind `packId`, or null.
  static const char* windowOf(int packId);
  /// `s` seconds left as the button ("15:00") and a window ("Expires in: 15m 00s") show it.
  static std::string iconText(int64_t s);
  static std::string windowText(int64_t s);

  void awake() override;
  void start() override;
  void onDestroy() override;

  static void registerTemplateType();

 private:
  void endOffer(const std::string& why);
  void showText(int64_t s);
};

}  // namespace tarnvale
