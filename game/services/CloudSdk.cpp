/*
 * Connects the game's records and analytics to a cloud platform. initCloud must succeed first: its
 * check sets the database, then the authentication, and an already signed-in user's copy is read
 * at once. A sign-in leads to the same read, which either uploads the local records for a new user
 * or takes over a copy with a higher level. All state is static, and a generation number lets late
 * answers from an earlier connection be ignored.
 */
#include "game/services/CloudSdk.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/records/DataManager.h"
#include "game/records/TimeManger.h"
#include "game/services/CloudPlatform.h"
#include "game/services/CloudRecords.h"
#include "game/services/SocialNetwork.h"
#include "game/services/StatsSdk.h"

namespace tarnvale {
namespace {

std::string userPath(const std::string& userId) { return "users/" + userId; }

}  // namespace

void CloudSdk::initCloud(CloudPlatform& platform, AnalyticsLog* analytics) {
  platform_ = &platform;
  // Callbacks keep the number current when they were created. If this start took 1 and a reset
  // then made it 2, the check's late answer still carries 1 and is dropped.
  const unsigned generation = ++generation_;
  platform.checkDependencies([generation, analytics](const std::string& status) {
    if (generation != generation_ || !platform_) return;
    if (status != CloudPlatform::kAvailable) {
      engine::logError("cloud service unavailable: " + status + "; no analytics this run");
      return;
    }
    log_ = analytics;
    cloudInitialized = true;
    // The database has to be set before InitAuth, because that may call readUserData, which
    // returns silently while mDatabase is null.
    InitDatabase();
    InitAuth();
    engine::logDebug("cloud service start-up complete");
  });
}

void CloudSdk::InitDatabase() { mDatabase = platform_ ? platform_->database() : nullptr; }

void CloudSdk::InitAuth() {
  m_auth = platform_ ? platform_->auth() : nullptr;
  if (!m_auth) return;
  if (const auto user = m_auth->currentUser()) readUserData(*user);
}

void CloudSdk::disconnect(CloudPlatform& platform) {
  // Only the connected platform may clear the state, so an old one going away does not cut off its
  // successor.
  if (platform_ == &platform) reset();
}

void CloudSdk::reset() {
  // Raising the number, rather than zeroing it, is what makes every callback still under way
  // stale.
  ++generation_;
  platform_ = nullptr;
  log_ = nullptr;
  mDatabase = nullptr;
  m_auth = nullptr;
  cloudInitialized = false;
}

void CloudSdk::CloudEvent(const std::string& name, const std::string& paramName, int paramValue) {
  engine::logDebug("CloudEvent " + name + " " + paramName + "=" + std::to_string(paramValue));
  if (!cloudInitialized) return;
  if (log_) {
    nlohmann::json line{{"event", name}};
    // The line is one flat object, so a parameter called "event" would overwrite the event's name.
    // Only the log entry loses it; StatsSdk still receives the parameter.
    if (paramName == "event")
      engine::logWarn("CloudEvent " + name + ": a parameter may not be called \"event\"; left out");
    else line[paramName] = paramValue;
    log_->write(line.dump());
  }
  StatsSdk::Event(name, paramName, paramValue);
}

void CloudSdk::CloudEvent(const std::string& name) {
  engine::logDebug("CloudEvent " + name);
  if (!cloudInitialized || !log_) return;
  log_->write(nlohmann::json{{"event", name}}.dump());
}

// The id becomes one segment of a database path. Allowing only ASCII letters, digits, '-' and '_'
// keeps out '/', with which "a/b" would address a child of user "a".
bool CloudSdk::isUsableUserId(const std::string& userId) {
  if (userId.empty() || userId.size() > 128) return false;
  for (const char c : userId) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

void CloudSdk::handleSocialAccessToken(const std::string& accessToken) {
  if (!m_auth) return;
  // The credential names the network and the id it gave along with this token.
  SocialCredential credential{"local", accessToken, {}};
  if (SocialProvider* provider = SocialNetwork::provider()) {
    credential.provider = provider->name();
    // The user id is added only if the provider's current token is the very one passed in;
    // otherwise it stays empty, so an id is never paired with another token.
    if (const auto token = provider->currentAccessToken(); token && token->text == accessToken)
      credential.userId = token->userId;
  }
  const unsigned generation = generation_;
  m_auth->signInWithCredential(credential, [generation](const CloudSignIn& result) {
    // Tested before the outcome, so a sign-in that ends after a disconnect is neither logged nor
    // followed by a read.
    if (generation != generation_) return;
    switch (result.outcome) {
      case CloudSignIn::Outcome::Cancelled: engine::logError("cloud sign-in was cancelled"); return;
      case CloudSignIn::Outcome::Failed: engine::logError("cloud sign-in failed: " + result.error); return;
      case CloudSignIn::Outcome::SignedIn: break;
    }
    engine::logInfo("cloud sign-in: signed in as " + result.userId);
    readUserData(result.userId);
  });
}

void CloudSdk::SignOut() {
  if (!m_auth) return;
  m_auth->signOut();
  engine::logInfo("cloud sign-in: signed out; the records stay on this device");
}

void CloudSdk::readUserData(const std::string& userId) {
  if (!mDatabase) return;
  if (!isUsableUserId(userId)) {
    engine::logError("cloud copy: the user id from the sign-in is not usable; nothing is read");
    return;
  }
  const unsigned generation = generation_;
  mDatabase->read(userPath(userId), [generation, userId](const CloudRead& read) {
    if (generation != generation_) return;
    if (read.failed) {
      engine::logDebug("cloud copy: reading " + userPath(userId) + " failed (" + read.error +
                       "); the records on this device stay");
      return;
    }
    if (!read.completed) return;
    engine::logDebug("cloud copy: read " + userPath(userId));
    const CloudSnapshot& snap = read.snapshot;
    // Nothing stored means a first sign-in, so the device's records become the cloud copy.
    if (!snap.exists()) {
      engine::logDebug("数据为空");
      writeNewUser(userId);
      return;
    }
    if (!snap.hasChild("gameData")) return;
    std::string problem;
    const auto cloudGame = gameDataFromCloud(snap.child("gameData").value(), &problem);
    if (!cloudGame) {
      engine::logWarn("cloud copy refused: gameData " + problem + "; the records on this device stay");
      return;
    }
    GameData& local = DataManager::GetGameData();
    // Equal levels keep the local record: with 20 on the device, a cloud level of 20 changes
    // nothing and 21 is taken.
    if (cloudGame->curlevel <= local.curlevel) {
      engine::logDebug("cloud copy: level " + std::to_string(cloudGame->curlevel) + " is not above level " +
                       std::to_string(local.curlevel) + " on this device; nothing changes");
      return;
    }
    // Both records are checked before either is replaced: a copy is taken whole or not at all.
    std::optional<TimeInfo> cloudTime;
    // A copy without timeInfo is still accepted; the device then keeps its own time record beside
    // the new game data.
    if (snap.hasChild("timeInfo")) {
      cloudTime = timeInfoFromCloud(snap.child("timeInfo").value(), &problem);
      if (!cloudTime) {
        engine::logWarn("cloud copy refused: timeInfo " + problem + "; the records on this device stay");
        return;
      }
    }
    DataManager::SetGameData(*cloudGame);
    if (cloudTime) TimeManger::SetTimeInfo(*cloudTime);
    engine::logInfo("cloud copy: level " + std::to_string(cloudGame->curlevel) + " taken from the cloud");
  });
}

void CloudSdk::writeNewUser(const std::string& userId) {
  if (!mDatabase) return;
  if (!isUsableUserId(userId)) {
    engine::logError("cloud copy: the user id is not usable; nothing is uploaded");
    return;
  }
  // The records go to two child paths, so anything else stored under the user stays. They are
  // separate writes, and neither result is reported back.
  mDatabase->writeRaw(userPath(userId) + "/gameData", gameDataToCloud(DataManager::GetGameData()).dump());
  mDatabase->writeRaw(userPath(userId) + "/timeInfo", timeInfoToCloud(TimeManger::GetTimeInfo()).dump());
}

void CloudSdk::updateUserData() {
  const auto user = m_auth ? m_auth->currentUser() : std::nullopt;
  if (!user) {
    engine::logDebug("cloud copy: no signed-in user; the records stay on this device");
    return;
  }
  // Uploads without comparing levels, so the cloud copy is overwritten even if it is further on.
  writeNewUser(*user);
}

}  // namespace tarnvale
