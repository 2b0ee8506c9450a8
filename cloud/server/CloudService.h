// The game's cloud service: sign-in, the JSON tree of the players' records and the clubs, and
// child events, as one transport-free object. The HTTP program (cloud/main.cpp) and the game's
// embedded default both sit on it, so both speak the same protocol. Depends on cloud/store only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tarnvale::cloud {

struct CloudConfig {
  std::string dbUrl;                      // "sqlite:FILE" or "postgresql://..."; empty = sqlite in memory
  std::string secret;                     // token signing secret (never logged); open() refuses an empty one
  std::size_t maxBodyBytes = 256 * 1024;  // larger bodies answer 413
  std::size_t maxPathBytes = 512;         // longer paths answer 400
  std::size_t maxDepth = 32;              // path segments plus JSON nesting, 400 beyond
  std::size_t maxChildren = 1000;         // largest limitToFirst
  double requestsPerSecond = 50;          // per client (signed-in user, or peer address)
  double burst = 100;                     // requests a client may make at once
  std::int64_t tokenLifetimeSeconds = 7 * 24 * 3600;
  int dbConnections = 16;                       // PostgreSQL connections held open
  std::size_t maxSubscriptionsPerUser = 16;     // open child-event streams per signed-in user
  std::function<std::int64_t()> nowMillis;      // Unix milliseconds (tokens, rate limit); empty = system clock
  std::function<void(const std::string&)> log;  // one line per call; empty = stderr
};

struct CloudRequest {
  std::string method;         // "GET", "PUT", "PATCH", "DELETE", "POST"
  std::string path;           // "/db/users/u1/gameData.json", "/auth/local", "/health"
  std::string query;          // "limitToFirst=3"
  std::string authorization;  // "Bearer ..."
  std::string body;
  std::string client;  // peer address, for the rate limit of requests without a token
};

struct CloudResponse {
  int status = 200;
  std::string body;  // JSON; errors are {"error": "..."}
};

class CloudService {
 public:
  // Opens the store and makes its table; nullptr and *error when it cannot.
  static std::unique_ptr<CloudService> open(const CloudConfig& config, std::string* error);
  ~CloudService();
  CloudService(const CloudService&) = delete;
  CloudService& operator=(const CloudService&) = delete;

  // Every route of the HTTP surface; safe to call from many threads at once.
  CloudResponse handle(const CloudRequest& req);

  // kind is "child_added", "child_changed" or "child_removed"; json is the child's value
  // ("null" when removed).
  using ChildEvent = std::function<void(const std::string& kind, const std::string& key, const std::string& json)>;
  // Subscribes to the child events of req.path (same access rules as GET). The children there
  // now arrive at once as child_added, later writes as they commit. Events are delivered on the
  // writing thread while the service holds its event lock: the sink must be quick and must not
  // call back into the service. Returns 0 and fills *refusal when refused.
  int subscribe(const CloudRequest& req, ChildEvent sink, CloudResponse* refusal);
  void unsubscribe(int id);

  // Where the data lives, for the start-up log line ("sqlite:FILE", "postgresql (socket /x)").
  std::string describeStore() const;

  struct Impl;

 private:
  explicit CloudService(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace tarnvale::cloud
