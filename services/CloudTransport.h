// How the cloud client reaches the tarnvale-cloud protocol: one request, one answer, and the
// child-event stream of a path. Two transports speak it: HttpCloudTransport (the service at a
// configured address, over libcurl) and EmbeddedCloudTransport (the same service run inside
// the game over the data folder's cloud.db). send() blocks; the client calls it only on its
// worker thread. Depends on nothing of the game.
#pragma once

#include <functional>
#include <string>

namespace tarnvale {

struct WireRequest {
  std::string method;         ///< "GET", "PUT", "PATCH", "DELETE", "POST"
  std::string path;           ///< "/db/users/u1/gameData.json", "/auth/local", "/health"
  std::string query;          ///< "limitToFirst=3", or empty
  std::string authorization;  ///< "Bearer ...", or empty; never logged
  std::string body;
};

struct WireResponse {
  int status = 0;  ///< 0: no answer at all (error says why)
  std::string body;
  std::string error;
};

class CloudTransport {
 public:
  virtual ~CloudTransport() = default;
  /// Where the service is, for log lines ("http://127.0.0.1:8087", "cloud.db in the data folder").
  virtual std::string where() const = 0;
  virtual WireResponse send(const WireRequest& request) = 0;

  /// One child event: "child_added", "child_changed" or "child_removed", the child's key and
  /// its value as JSON. Called on a thread of the transport's.
  using EventSink = std::function<void(const std::string& kind, const std::string& key, const std::string& json)>;
  /// Streams the child events of the request's path; 0 and `refusal` set when refused.
  virtual int subscribe(const WireRequest& request, EventSink sink, WireResponse* refusal) = 0;
  /// Ends a stream; no event reaches its sink after this returns.
  virtual void unsubscribe(int id) = 0;
};

}  // namespace tarnvale
