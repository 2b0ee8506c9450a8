// The cloud side of the game: analytics events, the cloud sign-in and the cloud copy of the
// player's records under "users/<id>" ("gameData", "timeInfo"). Everything waits for the
// platform's dependency check: events before it answers "available", or for a whole run
// without it, are dropped, not queued; without it there is no database and no sign-in.
//
// The cloud copy replaces the local records only when its level is greater than the local
// one, and only when both of its records read back whole and in range; a first sign-in
// with no cloud copy uploads the local records. Depends on the platform's doors
// (CloudPlatform.h), the two records and StatsSdk; the platform itself (services/) is
// handed over by the start-up.
#pragma once

#include <string>

namespace tarnvale {

class CloudPlatform;
class CloudDatabase;
class CloudAuth;

/// Where the analytics events go: one JSON object per event, as a single line.
class AnalyticsLog {
 public:
  virtual ~AnalyticsLog() = default;
  virtual void write(const std::string& line) = 0;
};

class CloudSdk {
 public:
  /// The cloud platform has reported itself available; nothing is logged before.
  static inline bool cloudInitialized = false;
  /// The default database and authentication; null until the platform is available.
  static inline CloudDatabase* mDatabase = nullptr;
  static inline CloudAuth* m_auth = nullptr;

  /// Asks `platform` to check its dependencies. On "available": analytics on (to
  /// `analytics`, which may be null), InitDatabase, InitAuth and a debug line; otherwise an
  /// error line with the status, and the cloud stays off for this run.
  static void initCloud(CloudPlatform& platform, AnalyticsLog* analytics);
  static void InitDatabase();
  /// Takes the authentication; a user signed in on an earlier launch gets the download.
  static void InitAuth();

  /// Logs `name` with one integer parameter, then passes the same to StatsSdk::Event.
  static void CloudEvent(const std::string& name, const std::string& paramName, int paramValue);
  /// Logs `name` without parameters.
  static void CloudEvent(const std::string& name);

  /// Signs in to the cloud with the social network's access token (of the provider in
  /// use, SocialNetwork.h), then downloads.
  static void handleSocialAccessToken(const std::string& accessToken);
  /// Signs the cloud user out; the local records stay as they are.
  static void SignOut();

  /// Reads "users/<userId>": uploads the local records when there is no cloud copy, takes
  /// the cloud copy when its level is greater.
  static void readUserData(const std::string& userId);
  /// Writes both local records to "users/<userId>"; not awaited.
  static void writeNewUser(const std::string& userId);
  /// Uploads the records to the signed-in user's copy; nothing without one.
  static void updateUserData();

  /// Whether `userId` may name a cloud path: letters, digits, '-' and '_', 1 to 128 of them.
  static bool isUsableUserId(const std::string& userId);

  /// The platform `platform` is going away: the cloud is off until a platform answers again.
  static void disconnect(CloudPlatform& platform);
  /// No platform, as at launch (between tests).
  static void reset();

 private:
  static inline CloudPlatform* platform_ = nullptr;
  static inline AnalyticsLog* log_ = nullptr;
  /// Which start the answers belong to: an answer for a platform gone since is dropped.
  static inline unsigned generation_ = 0;
};

}  // namespace tarnvale
