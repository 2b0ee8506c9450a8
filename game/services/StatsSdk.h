// Hooks of the second analytics service (level start, finish and failure, events) and the
// store-page link. The hooks send nothing and write a debug line each.
#pragma once

#include <string>

namespace tarnvale {

class StatsSdk {
 public:
  /// Nothing sets it: the second service is never started in this game.
  static inline bool hasInit = false;
  /// The game's page in the store app.
  static constexpr const char* kStorePage = "market://details?id=com.quillmoor.tarnvale.free";

  static void Init();
  static void StartLevel(int level);
  static void FinishLevel(int level);
  static void FailLevel(int level);
  static void Event(const std::string& eventName);
  static void Event(const std::string& eventName, const std::string& paramName, int paramValues);
  /// Opens the game's store page (the good-rating button). Desktop builds have no store
  /// app to hand the link to: the link goes to the log instead.
  static void openAPPinMarket();
};

}  // namespace tarnvale
