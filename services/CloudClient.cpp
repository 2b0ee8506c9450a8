#include "services/CloudClient.h"

#include <fstream>
#include <system_error>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "game/records/RecordsContext.h"

namespace tarnvale {
namespace {

constexpr const char* kAvailable = "available";

/// The local cloud service is a folder on the device: it is available when the data
/// folder exists or can be made.
std::string localDependencyStatus(std::filesystem::path& logFile) {
  const auto folder = RecordsContext::dataFolder();
  if (!folder) return "no data folder";
  std::error_code ec;
  std::filesystem::create_directories(*folder, ec);
  if (ec) return "data folder cannot be made (" + ec.message() + ")";
  logFile = *folder / CloudClient::kAnalyticsFile;
  return kAvailable;
}

}  // namespace

CloudClient* CloudClient::startWithApp(engine::Engine& engine) {
  for (engine::Node* root : engine.world().roots())
    if (auto* existing = root->getComponent<CloudClient>()) return existing;
  engine::Node* node = engine.world().createNode("CloudSdk");
  node->setPersistent(true);
  return node->addComponent<CloudClient>();
}

void CloudClient::awake() {
  defineMethod("dependencyCheck", [this] {
    std::filesystem::path file;
    const std::string status = localDependencyStatus(file);
    if (status == kAvailable) logFile_ = file;
    onDependencyStatus(status);
  });
}

void CloudClient::start() { initCloud(); }

void CloudClient::initCloud() { invoke("dependencyCheck", 0); }

void CloudClient::onDependencyStatus(const std::string& status) {
  if (status != kAvailable) {
    engine::logError("cloud service unavailable: " + status + "; no analytics this run");
    return;
  }
  writeFailed_ = false;
  CloudSdk::connect(*this);
  engine::logDebug("cloud service start-up complete");
}

void CloudClient::onDestroy() {
  // Analytics lives with the app's component: an engine taken down takes it along.
  CloudSdk::disconnect(*this);
  logFile_.clear();
}

void CloudClient::write(const std::string& line) {
  std::ofstream out(logFile_, std::ios::app | std::ios::binary);
  out << line << '\n';
  out.flush();
  if (out) return;
  // Analytics must never stand in the player's way: one warning, the event is lost.
  if (!writeFailed_) engine::logWarn("analytics log " + logFile_.string() + " cannot be written; events are lost");
  writeFailed_ = true;
}

}  // namespace tarnvale
