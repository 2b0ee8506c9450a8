// The cloud protocol with no network: the tarnvale-cloud service itself (cloud::CloudService)
// run inside the game over "cloud.db" in the data folder, the default when no service address
// is configured. Its token signing secret is made at random on the first start and kept in the
// data folder ("cloud_secret", owner-only); no secret lives in the code. Depends on
// cloud/server and the engine's main-thread queue (for the service's log lines).
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "cloud/server/CloudService.h"
#include "engine/core/MainThreadQueue.h"
#include "services/CloudTransport.h"

namespace tarnvale {

class EmbeddedCloudTransport final : public CloudTransport {
 public:
  static constexpr const char* kDatabaseFile = "cloud.db";
  static constexpr const char* kSecretFile = "cloud_secret";

  /// The service over `folder`/cloud.db, or null with `error` saying why (no signing secret).
  /// The database is opened by the first request, on the thread that sends it (the cloud's
  /// worker), so a start never waits for SQLite; if it cannot be opened, every request
  /// answers with the reason.
  static std::unique_ptr<EmbeddedCloudTransport> open(const std::filesystem::path& folder,
                                                      engine::MainThreadQueuePtr mainThread, std::string* error);
  ~EmbeddedCloudTransport() override;

  std::string where() const override { return where_; }
  WireResponse send(const WireRequest& request) override;
  int subscribe(const WireRequest& request, EventSink sink, WireResponse* refusal) override;
  void unsubscribe(int id) override;

 private:
  EmbeddedCloudTransport(cloud::CloudConfig config, std::string where);
  cloud::CloudService* service(std::string* error);
  cloud::CloudConfig config_;
  std::once_flag opened_;
  std::unique_ptr<cloud::CloudService> service_;
  std::string openError_;
  std::string where_;
};

}  // namespace tarnvale
