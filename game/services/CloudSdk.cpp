#include "game/services/CloudSdk.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/services/StatsSdk.h"

namespace tarnvale {

void CloudSdk::connect(AnalyticsLog& log) {
  log_ = &log;
  cloudInitialized = true;
}

void CloudSdk::disconnect(AnalyticsLog& log) {
  (void)log;
  log_ = nullptr;
  cloudInitialized = false;
}

void CloudSdk::CloudEvent(const std::string& name, const std::string& paramName, int paramValue) {
  engine::logDebug("CloudEvent " + name + " " + paramName + "=" + std::to_string(paramValue));
  if (!cloudInitialized || !log_) return;
  nlohmann::json line{{"event", name}};
  if (paramName == "event")
    engine::logWarn("CloudEvent " + name + ": a parameter may not be called \"event\"; left out");
  else line[paramName] = paramValue;
  log_->write(line.dump());
  StatsSdk::Event(name, paramName, paramValue);
}

void CloudSdk::CloudEvent(const std::string& name) {
  engine::logDebug("CloudEvent " + name);
  if (!cloudInitialized || !log_) return;
  log_->write(nlohmann::json{{"event", name}}.dump());
}

void CloudSdk::updateUserData() { engine::logDebug("cloud copy: no signed-in user; the records stay on this device"); }

}  // namespace tarnvale
