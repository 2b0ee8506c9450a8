// The local cloud client and the analytics log behind CloudSdk. The component lives with
// the app; when it starts it asks the (local) cloud service whether it is available, and
// from that answer on CloudSdk's events are written, one JSON line each, to
// "analytics.jsonl" in the data folder. Depends on the engine's scheduler, the records'
// data folder and the CloudSdk facade it connects to.
#pragma once

#include <filesystem>
#include <string>

#include "engine/scene/Component.h"
#include "game/services/CloudSdk.h"

namespace engine {
class Engine;
}

namespace tarnvale {

class CloudClient : public engine::Component, public AnalyticsLog {
 public:
  static constexpr const char* kAnalyticsFile = "analytics.jsonl";

  /// Puts the component on a node kept across scenes ("CloudSdk"), once per engine.
  static CloudClient* startWithApp(engine::Engine& engine);

  /// The analytics log in use; empty while analytics is off.
  static const std::filesystem::path& analyticsLog() { return logFile_; }

  void awake() override;
  void start() override;
  void onDestroy() override;

  /// Asks the cloud service to check its dependencies; the answer comes back later, on the
  /// UI thread (a service answering on a worker thread must be handed over to it first).
  void initCloud();

  /// Appends one line to the analytics log; a log that cannot be written costs the event
  /// and one warning, never the player's game.
  void write(const std::string& line) override;

 private:
  void onDependencyStatus(const std::string& status);

  static inline std::filesystem::path logFile_;
  static inline bool writeFailed_ = false;
};

}  // namespace tarnvale
