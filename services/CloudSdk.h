// The cloud analytics every screen logs its events through. The component lives with the
// app; when it starts it asks the (local) cloud service whether it is available, and only
// from that answer on are events written, one JSON line each, to "analytics.jsonl" in the
// data folder. Events before the answer, or for a whole run without one, are dropped, not
// queued. Sign-in, the cloud copy of the records and clubs are not part of this build.
// Depends on the engine's scheduler and the records' data folder.
#pragma once

#include <filesystem>
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Engine;
}

namespace tarnvale {

class CloudSdk : public engine::Component {
 public:
  static constexpr const char* kAnalyticsFile = "analytics.jsonl";

  /// The cloud service has reported itself available; nothing is logged before.
  static inline bool cloudInitialized = false;

  /// Puts the component on a node kept across scenes ("CloudSdk"), once per engine.
  static CloudSdk* startWithApp(engine::Engine& engine);

  /// Logs `name` with one integer parameter, then passes the same to StatsSdk::Event.
  static void CloudEvent(const std::string& name, const std::string& paramName, int paramValue);
  /// Logs `name` without parameters.
  static void CloudEvent(const std::string& name);

  /// Uploads the player's records to the signed-in cloud user's copy. This build has no
  /// cloud sign-in, so there is never a user and nothing is uploaded (a debug line says so).
  static void updateUserData();

  /// The analytics log in use; empty while analytics is off.
  static const std::filesystem::path& analyticsLog() { return logFile_; }

  void awake() override;
  void start() override;
  void onDestroy() override;

  /// Asks the cloud service to check its dependencies; the answer comes back later, on the
  /// UI thread (a service answering on a worker thread must be handed over to it first).
  void initCloud();

 private:
  void onDependencyStatus(const std::string& status);
  static void write(const std::string& line);

  static inline std::filesystem::path logFile_;
  static inline bool writeFailed_ = false;
};

}  // namespace tarnvale
