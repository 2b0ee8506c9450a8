// The game's cloud platform over the tarnvale-cloud protocol (CloudTransport): the health
// check, the database paths, child events and the sign-in, each request run on one worker
// thread and its answer handed to the engine's main thread (engine/core/MainThreadQueue)
// before any callback runs. A service that is down, slow or answering garbage ends a request
// as failed with one log line; the game plays on with its local records. The sign-in is
// remembered in the data folder ("cloud_session.json", owner-only), never in the log.
// Depends on the engine's main-thread queue, the game's cloud doors and SessionFile.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/MainThreadQueue.h"
#include "game/services/CloudPlatform.h"
#include "services/CloudTransport.h"
#include "services/SessionFile.h"

namespace tarnvale {

/// What the service gives for a display name (POST /auth/local).
struct LocalAccount {
  std::string uid;
  std::string token;  ///< never logged
  long long expires = 0;
};

struct SubscriptionTable;

class ServiceCloudPlatform final : public CloudPlatform, public CloudDatabase, public CloudAuth {
 public:
  static constexpr const char* kSessionFile = "cloud_session.json";

  /// `session` is where the sign-in is remembered (empty: for this run only).
  ServiceCloudPlatform(std::unique_ptr<CloudTransport> transport, engine::MainThreadQueuePtr mainThread,
                       std::filesystem::path session);
  /// Sends the uploads still waiting (the records written just before a quit), drops the
  /// reads; no callback runs after this.
  ~ServiceCloudPlatform() override;

  // CloudPlatform
  void checkDependencies(std::function<void(const std::string& status)> done) override;
  CloudDatabase* database() override { return this; }
  CloudAuth* auth() override { return this; }

  // CloudDatabase
  void read(const std::string& path, CloudReadDone done) override;
  void readFirst(const std::string& path, int n, CloudReadDone done) override;
  void writeRaw(const std::string& path, const std::string& json) override;
  int subscribe(const std::string& path, CloudChildHandlers handlers) override;
  void unsubscribe(int id) override;

  // CloudAuth
  std::optional<std::string> currentUser() const override;
  void signInWithCredential(const SocialCredential& credential, std::function<void(const CloudSignIn&)> done) override;
  void signOut() override;

  /// Asks the service for an account under a display name; `done` gets it, or nullopt and
  /// what went wrong (the desktop social provider).
  void createLocalAccount(const std::string& name,
                          std::function<void(std::optional<LocalAccount>, const std::string& error)> done);

  /// Where the service is, for log lines.
  std::string where() const { return where_; }
  /// Requests waiting for the worker (tests).
  size_t queued() const;
  /// Blocks until the worker has sent everything asked so far and handed the answers to the
  /// main thread (tests and tools, which then step a frame; the game itself never waits).
  void waitIdle();

 private:
  struct Session {
    std::string uid;
    std::string token;
  };
  using Job = std::function<void()>;

  /// `keep`: sent even when the platform is going away (uploads).
  void enqueue(Job job, bool keep = false);
  /// Runs `then` on the main thread, unless the platform has gone by then.
  void toMain(std::function<void()> then);
  void work();
  void readAt(const std::string& path, const std::string& query, CloudReadDone done);
  std::string bearer() const;
  /// One log line for a service that does not answer well, not one per request.
  void noteTrouble(const std::string& what);

  std::unique_ptr<CloudTransport> transport_;
  engine::MainThreadQueuePtr mainThread_;
  SessionFile sessionFile_;
  std::string where_;
  std::optional<Session> session_;  // main thread only
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool troubleLogged_ = false;  // main thread only
  std::shared_ptr<SubscriptionTable> subs_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::pair<bool, Job>> jobs_;
  std::condition_variable idle_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace tarnvale
