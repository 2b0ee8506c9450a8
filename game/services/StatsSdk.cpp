/*
 * Writes one log line for each call and sends nothing anywhere: the level hooks and events at
 * debug level, the store link at info level. No method reads hasInit or keeps state, so the calls
 * need no particular order.
 */
#include "game/services/StatsSdk.h"

#include "engine/core/Log.h"

namespace tarnvale {

void StatsSdk::Init() { engine::logDebug("StatsSdk Init"); }
void StatsSdk::StartLevel(int level) { engine::logDebug("StatsSdk StartLevel " + std::to_string(level)); }
void StatsSdk::FinishLevel(int level) { engine::logDebug("StatsSdk FinishLevel " + std::to_string(level)); }
void StatsSdk::FailLevel(int level) { engine::logDebug("StatsSdk FailLevel " + std::to_string(level)); }

void StatsSdk::Event(const std::string& eventName) { engine::logDebug("StatsSdk Event " + eventName); }

void StatsSdk::Event(const std::string& eventName, const std::string& paramName, int paramValues) {
  engine::logDebug("StatsSdk Event " + eventName + " " + paramName + "=" + std::to_string(paramValues));
}

void StatsSdk::openAPPinMarket() { engine::logInfo(std::string("store page: ") + kStorePage); }

}  // namespace tarnvale
