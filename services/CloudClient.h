// The cloud client that lives with the app: it makes the cloud platform of this run from the
// services config (the tarnvale-cloud service at the configured address over HTTP, or, with
// no address, the same service embedded over the data folder's cloud.db), installs the
// desktop social provider, and hands both to CloudSdk when it starts. Once the platform has
// answered that it is available, CloudSdk's events are written, one JSON line each, to
// "analytics.jsonl" in the data folder. Depends on the engine, the records' data folder, the
// game's cloud doors and the transports.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "game/services/CloudPlatform.h"
#include "game/services/CloudSdk.h"

namespace engine {
class Engine;
}

namespace tarnvale {

class ServiceCloudPlatform;
class LocalSocialProvider;

class CloudClient : public engine::Component, public AnalyticsLog {
 public:
  static constexpr const char* kAnalyticsFile = "analytics.jsonl";

  /// Puts the component on a node kept across scenes ("CloudSdk"), once per engine.
  static CloudClient* startWithApp(engine::Engine& engine);
  /// The app's client, or null before startWithApp.
  static CloudClient* find(engine::Engine& engine);

  /// The analytics log in use; empty while analytics is off.
  static const std::filesystem::path& analyticsLog() { return logFile_; }

  void awake() override;
  void start() override;
  void onDestroy() override;

  /// Asks the cloud platform to check its dependencies; the answer comes back later, on the
  /// main thread.
  void initCloud();

  /// Appends one line to the analytics log; a log that cannot be written costs the event
  /// and one warning, never the player's game.
  void write(const std::string& line) override;

  /// The platform and the social provider of this run; null when the cloud is off.
  ServiceCloudPlatform* platform() const { return platform_.get(); }
  LocalSocialProvider* social() const { return social_.get(); }

 private:
  /// Makes the platform from the config; empty with the reason when there can be none.
  std::string makePlatform();

  /// Stands in for the platform when none could be made: it answers the check with why.
  class Off;
  std::unique_ptr<ServiceCloudPlatform> platform_;
  std::unique_ptr<LocalSocialProvider> social_;
  std::unique_ptr<CloudPlatform> off_;

  static inline std::filesystem::path logFile_;
  static inline bool writeFailed_ = false;
};

}  // namespace tarnvale
