// The cloud protocol over HTTP to a tarnvale-cloud service at a configured address, through
// libcurl: bounded connect and answer times, a bounded answer size, and each child-event
// stream (server-sent events) on a thread of its own. Depends on libcurl's headers; the library
// itself is loaded when the first transport is made.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "services/CloudTransport.h"

namespace tarnvale {

struct CurlApi;  // the functions of libcurl, loaded on first use

struct HttpTimeouts {
  long connectMs = 3000;
  long totalMs = 10000;
};

class HttpCloudTransport final : public CloudTransport {
 public:
  /// `baseUrl` as "http://host:port" (no trailing slash needed).
  explicit HttpCloudTransport(std::string baseUrl, HttpTimeouts timeouts = {});
  ~HttpCloudTransport() override;

  std::string where() const override { return base_; }
  WireResponse send(const WireRequest& request) override;
  int subscribe(const WireRequest& request, EventSink sink, WireResponse* refusal) override;
  void unsubscribe(int id) override;

  /// The largest answer taken; a longer one is cut off as an error.
  static constexpr size_t kMaxAnswerBytes = 4 * 1024 * 1024;

 private:
  struct Stream;
  std::string urlOf(const WireRequest& request) const;

  std::string base_;
  const CurlApi* curl_ = nullptr;  ///< null when libcurl could not be loaded
  HttpTimeouts timeouts_;
  std::mutex mutex_;
  std::map<int, std::unique_ptr<Stream>> streams_;
  int nextStream_ = 1;
};

}  // namespace tarnvale
