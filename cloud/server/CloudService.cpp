// The service's routes over the store.
#include "cloud/server/CloudService.h"

#include "cloud/store/JsonStore.h"

namespace tarnvale::cloud {

struct CloudService::Impl {
  CloudConfig config;
  std::unique_ptr<JsonStore> store;
};

CloudService::CloudService(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
CloudService::~CloudService() = default;

std::unique_ptr<CloudService> CloudService::open(const CloudConfig& config, std::string* error) {
  if (config.secret.empty()) {
    if (error) *error = "no signing secret";
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->config = config;
  impl->store = JsonStore::open(config.dbUrl, config.dbConnections, error);
  if (!impl->store) return nullptr;
  return std::unique_ptr<CloudService>(new CloudService(std::move(impl)));
}

CloudResponse CloudService::handle(const CloudRequest& req) {
  if (req.method == "GET" && req.path == "/health") return {200, R"({"ok":true})"};
  return {404, R"({"error":"no such route"})"};
}

int CloudService::subscribe(const CloudRequest&, ChildEvent, CloudResponse* refusal) {
  if (refusal) *refusal = {404, R"({"error":"no such route"})"};
  return 0;
}

void CloudService::unsubscribe(int) {}

std::string CloudService::describeStore() const { return impl_->store->describe(); }

}  // namespace tarnvale::cloud
