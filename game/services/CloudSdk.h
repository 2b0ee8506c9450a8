// The cloud analytics every screen logs its events through, and the cloud copy of the
// records. Events are written only while a cloud client has reported itself available and
// is connected here; events before that, or for a whole run without one, are dropped, not
// queued. Sign-in, the cloud copy of the records and clubs are not part of this build.
// Depends on the log and StatsSdk; the client itself (services/CloudClient) is wired in by
// the start-up.
#pragma once

#include <string>

namespace tarnvale {

/// Where the analytics events go: one JSON object per event, as a single line.
class AnalyticsLog {
 public:
  virtual ~AnalyticsLog() = default;
  virtual void write(const std::string& line) = 0;
};

class CloudSdk {
 public:
  /// The cloud service has reported itself available; nothing is logged before.
  static inline bool cloudInitialized = false;

  /// Logs `name` with one integer parameter, then passes the same to StatsSdk::Event.
  static void CloudEvent(const std::string& name, const std::string& paramName, int paramValue);
  /// Logs `name` without parameters.
  static void CloudEvent(const std::string& name);

  /// Uploads the player's records to the signed-in cloud user's copy. This build has no
  /// cloud sign-in, so there is never a user and nothing is uploaded (a debug line says so).
  static void updateUserData();

  /// The cloud client has answered that it is available: events go to `log` from now on.
  static void connect(AnalyticsLog& log);
  /// The client `log` is going away: nothing is logged after, until a client connects again.
  static void disconnect(AnalyticsLog& log);

 private:
  static inline AnalyticsLog* log_ = nullptr;
};

}  // namespace tarnvale
