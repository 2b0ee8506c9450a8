/*
 * Builds the cloud connection for one app run and takes it down again. awake makes either a
 * working platform with its social provider or an Off that carries the reason; start then passes
 * whichever exists to CloudSdk, with this component as the event log only in the first case. The
 * log path is static and is set only on the way to a working platform, so an empty path makes
 * write drop its line.
 */
#include "services/CloudClient.h"

#include <fstream>
#include <system_error>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "game/records/RecordsContext.h"
#include "game/services/ServicesConfig.h"
#include "game/services/SocialNetwork.h"
#include "services/EmbeddedCloudTransport.h"
#include "services/HttpCloudTransport.h"
#include "services/LocalSocialProvider.h"
#include "services/ServiceCloudPlatform.h"

namespace tarnvale {

class CloudClient::Off final : public CloudPlatform {
 public:
  Off(engine::MainThreadQueuePtr queue, std::string why) : queue_(std::move(queue)), why_(std::move(why)) {}
  void checkDependencies(std::function<void(const std::string&)> done) override {
    // The answer is posted to the main thread's queue, not given inside this call. The weak
    // pointer drops it if this object is destroyed before the queue gets to it.
    queue_->post([alive = std::weak_ptr<bool>(alive_), done = std::move(done), why = why_] {
      if (!alive.expired()) done(why);
    });
  }
  CloudDatabase* database() override { return nullptr; }
  CloudAuth* auth() override { return nullptr; }

 private:
  engine::MainThreadQueuePtr queue_;
  std::string why_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

CloudClient* CloudClient::find(engine::Engine& engine) {
  // Only root nodes are searched, so startWithApp stays once per engine as long as its node
  // remains a root.
  for (engine::Node* root : engine.world().roots())
    if (auto* existing = root->getComponent<CloudClient>()) return existing;
  return nullptr;
}

CloudClient* CloudClient::startWithApp(engine::Engine& engine) {
  if (CloudClient* existing = find(engine)) return existing;
  engine::Node* node = engine.world().createNode("CloudSdk");
  node->setPersistent(true);
  return node->addComponent<CloudClient>();
}

void CloudClient::awake() {
  const std::string why = makePlatform();
  // Tests platform_, not the text. After this, exactly one of platform_ and off_ is set, and
  // initCloud dereferences off_ on the strength of that.
  if (!platform_) off_ = std::make_unique<Off>(engine().mainThread(), why);
}

std::string CloudClient::makePlatform() {
  const auto folder = RecordsContext::dataFolder();
  if (!folder) return "no data folder";
  std::error_code ec;
  // With an error_code the call reports a failure there instead of throwing, and a folder that
  // already exists is no error.
  std::filesystem::create_directories(*folder, ec);
  if (ec) return "data folder cannot be made (" + ec.message() + ")";
  const CloudSettings settings = loadCloudSettings(engine().resources());
  if (!settings.usable) return "the cloud settings are not usable";

  std::unique_ptr<CloudTransport> transport;
  // Only the embedded branch can still end with a reason; nothing has been stored in the members
  // by then, so platform_ stays null.
  if (settings.address.empty()) {
    std::string error;
    transport = EmbeddedCloudTransport::open(*folder, engine().mainThread(), &error);
    if (!transport) return error;
  } else {
    transport = std::make_unique<HttpCloudTransport>(
        settings.address, HttpTimeouts{settings.connectTimeoutMs, settings.requestTimeoutMs});
  }
  logFile_ = *folder / kAnalyticsFile;
  platform_ = std::make_unique<ServiceCloudPlatform>(std::move(transport), engine().mainThread(),
                                                     *folder / ServiceCloudPlatform::kSessionFile);
  social_ = std::make_unique<LocalSocialProvider>(engine(), *platform_, *folder / LocalSocialProvider::kLoginFile);
  SocialNetwork::use(social_.get());
  return {};
}

void CloudClient::start() { initCloud(); }

void CloudClient::initCloud() {
  writeFailed_ = false;
  if (platform_) CloudSdk::initCloud(*platform_, this);
  else CloudSdk::initCloud(*off_, nullptr);
}

void CloudClient::onDestroy() {
  // The cloud lives with the app's component: an engine taken down takes it along.
  if (platform_) CloudSdk::disconnect(*platform_);
  if (off_) CloudSdk::disconnect(*off_);
  // A provider that someone else has installed in the meantime is left in place.
  if (SocialNetwork::provider() == social_.get()) SocialNetwork::use(nullptr);
  // The provider was built on *platform_, so it goes first.
  social_.reset();
  platform_.reset();
  logFile_.clear();
}

void CloudClient::write(const std::string& line) {
  if (logFile_.empty()) return;
  std::ofstream out(logFile_, std::ios::app | std::ios::binary);
  out << line << '\n';
  // Flushed before the test, so that an error held back by buffering already shows in `out`.
  out.flush();
  if (out) return;
  // Analytics must never stand in the player's way: one warning, the event is lost.
  if (!writeFailed_) engine::logWarn("analytics log " + logFile_.string() + " cannot be written; events are lost");
  writeFailed_ = true;
}

}  // namespace tarnvale
