// The game's doors to its cloud platform: the dependency check, the realtime database
// (paths of JSON, first children, child events) and the authentication (current user, sign
// in with a social-network credential, sign out). CloudSdk and ClubManager talk only to
// these; services/ holds what stands behind them (the tarnvale-cloud service over HTTP, or
// the same service embedded in the data folder).
//
// Every answer is handed to the game's main thread before its callback runs: a callback
// may touch the records and windows directly. A callback never runs inside the call that
// asked for it, and never after the platform has gone away.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace tarnvale {

/// What the database held at a path when it was read: a JSON value, or nothing there.
class CloudSnapshot {
 public:
  CloudSnapshot() = default;
  /// A null value is an empty snapshot.
  explicit CloudSnapshot(nlohmann::json value) : value_(std::move(value)) {}

  /// True when something is stored at the path.
  bool exists() const { return !value_.is_null(); }
  bool hasChild(const std::string& key) const { return value_.is_object() && value_.contains(key); }
  /// The child `key`; empty when there is none.
  CloudSnapshot child(const std::string& key) const {
    return hasChild(key) ? CloudSnapshot(value_.at(key)) : CloudSnapshot();
  }
  /// The value as JSON text; "null" when empty.
  std::string rawJson() const { return value_.dump(); }
  const nlohmann::json& value() const { return value_; }

 private:
  nlohmann::json value_;
};

/// The end of a read: failed (with what went wrong), not completed (given up, e.g. the
/// platform went away) or the snapshot.
struct CloudRead {
  bool failed = false;
  bool completed = true;
  std::string error;
  CloudSnapshot snapshot;
};
using CloudReadDone = std::function<void(const CloudRead&)>;

/// A read still on its way, for callers that keep it and look later (ClubManager).
class CloudPendingRead {
 public:
  bool done() const { return result_.has_value(); }
  /// The read's end; only meaningful once done().
  const CloudRead& result() const { return *result_; }
  /// Runs `then` when the read ends (at once when it already has).
  void onDone(CloudReadDone then);
  /// The platform's side: the read has ended.
  void finish(const CloudRead& read);

 private:
  std::optional<CloudRead> result_;
  CloudReadDone then_;
};

/// The three child events of a path; each gets the child's key and its value.
struct CloudChildHandlers {
  using Handler = std::function<void(const std::string& key, const CloudSnapshot& value)>;
  Handler added;
  Handler changed;
  Handler removed;
};

class CloudDatabase {
 public:
  virtual ~CloudDatabase() = default;
  /// Reads what is stored at `path` ("users/<id>").
  virtual void read(const std::string& path, CloudReadDone done) = 0;
  /// Reads the first `n` children of `path` by key.
  virtual void readFirst(const std::string& path, int n, CloudReadDone done) = 0;
  /// Replaces what is stored at `path` with `json`; not awaited, the result is not reported.
  virtual void writeRaw(const std::string& path, const std::string& json) = 0;
  /// Subscribes to the child events of `path`; 0 when refused (logged).
  virtual int subscribe(const std::string& path, CloudChildHandlers handlers) = 0;
  virtual void unsubscribe(int id) = 0;
};

/// A social network's proof of who the player is, for the cloud sign-in.
struct SocialCredential {
  std::string provider;     ///< which social network ("local" for the desktop one)
  std::string accessToken;  ///< never logged
  std::string userId;       ///< the id the social network gave with the token
};

struct CloudSignIn {
  enum class Outcome { SignedIn, Cancelled, Failed };
  Outcome outcome = Outcome::Failed;
  std::string userId;  ///< when signed in
  std::string error;   ///< when failed; never holds a token
};

class CloudAuth {
 public:
  virtual ~CloudAuth() = default;
  /// The signed-in user's id; a user signed in on an earlier launch stays signed in.
  virtual std::optional<std::string> currentUser() const = 0;
  virtual void signInWithCredential(const SocialCredential& credential,
                                    std::function<void(const CloudSignIn&)> done) = 0;
  virtual void signOut() = 0;
};

class CloudPlatform {
 public:
  /// The only status that lets the game use the platform.
  static constexpr const char* kAvailable = "available";

  virtual ~CloudPlatform() = default;
  /// Checks that the platform can be used; `done` gets kAvailable or what is missing.
  virtual void checkDependencies(std::function<void(const std::string& status)> done) = 0;
  /// The default database and authentication; meaningful once the check said available.
  virtual CloudDatabase* database() = 0;
  virtual CloudAuth* auth() = 0;
};

}  // namespace tarnvale
