/*
 * Writes events to a local log once a start-up check has passed. awake defines the check, start
 * schedules it, and its result sets the log path before the flag that lets CloudEvent through, so
 * a true flag means that a path is set. Path and flags are static, so screens can log without
 * holding the component, and onDestroy clears the path and the availability flag for whatever
 * engine comes next.
 */
#include "services/CloudSdk.h"

#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "game/records/RecordsContext.h"
#include "services/StatsSdk.h"

namespace tarnvale {
namespace {

// Compared by value: any other status text counts as the reason for a failure and goes into the
// error log.
constexpr const char* kAvailable = "available";

/// The local cloud service is a folder on the device: it is available when the data
/// folder exists or can be made.
std::string localDependencyStatus(std::filesystem::path& logFile) {
  const auto folder = RecordsContext::dataFolder();
  if (!folder) return "no data folder";
  std::error_code ec;
  std::filesystem::create_directories(*folder, ec);
  if (ec) return "data folder cannot be made (" + ec.message() + ")";
  // Set only on success; the earlier returns leave the caller's path as it was.
  logFile = *folder / CloudSdk::kAnalyticsFile;
  return kAvailable;
}

}  // namespace

CloudSdk* CloudSdk::startWithApp(engine::Engine& engine) {
  for (engine::Node* root : engine.world().roots())
    if (auto* existing = root->getComponent<CloudSdk>()) return existing;
  engine::Node* node = engine.world().createNode("CloudSdk");
  node->setPersistent(true);
  return node->addComponent<CloudSdk>();
}

void CloudSdk::awake() {
  // Must be defined before start runs, because initCloud invokes it by this name.
  defineMethod("dependencyCheck", [this] {
    std::filesystem::path file;
    const std::string status = localDependencyStatus(file);
    if (status == kAvailable) logFile_ = file;
    onDependencyStatus(status);
  });
}

void CloudSdk::start() { initCloud(); }

void CloudSdk::initCloud() { invoke("dependencyCheck", 0); }

void CloudSdk::onDependencyStatus(const std::string& status) {
  if (status != kAvailable) {
    engine::logError("cloud service unavailable: " + status + "; no analytics this run");
    return;
  }
  cloudInitialized = true;
  // A passed check allows one new warning about a log that cannot be written.
  writeFailed_ = false;
  engine::logDebug("cloud service start-up complete");
}

void CloudSdk::onDestroy() {
  // Analytics lives with the app's component: an engine taken down takes it along.
  cloudInitialized = false;
  logFile_.clear();
}

void CloudSdk::CloudEvent(const std::string& name, const std::string& paramName, int paramValue) {
  engine::logDebug("CloudEvent " + name + " " + paramName + "=" + std::to_string(paramValue));
  if (!cloudInitialized) return;
  // For example, ("video_free_coin_click", "level", 15) becomes
  // {"event":"video_free_coin_click","level":15}.
  nlohmann::json line{{"event", name}};
  // A parameter called "event" would overwrite the event's name in the line. StatsSdk below still
  // receives it.
  if (paramName == "event")
    engine::logWarn("CloudEvent " + name + ": a parameter may not be called \"event\"; left out");
  else
    line[paramName] = paramValue;
  write(line.dump());
  StatsSdk::Event(name, paramName, paramValue);
}

void CloudSdk::CloudEvent(const std::string& name) {
  engine::logDebug("CloudEvent " + name);
  if (!cloudInitialized) return;
  // An event without a parameter goes to the log alone, not to StatsSdk.
  write(nlohmann::json{{"event", name}}.dump());
}

void CloudSdk::updateUserData() { engine::logDebug("cloud copy: no signed-in user; the records stay on this device"); }

void CloudSdk::write(const std::string& line) {
  // The file is opened and closed for each event, so no handle outlives the component; binary mode
  // keeps '\n' a single byte on every platform.
  std::ofstream out(logFile_, std::ios::app | std::ios::binary);
  out << line << '\n';
  out.flush();
  if (out) return;
  // Analytics must never stand in the player's way: one warning, the event is lost.
  if (!writeFailed_) engine::logWarn("analytics log " + logFile_.string() + " cannot be written; events are lost");
  writeFailed_ = true;
}

}  // namespace tarnvale
