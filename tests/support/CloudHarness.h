// Tests of the cloud side: the cloud client's answers come back from its worker thread, so a
// test lets them arrive (the worker idle, then a frame hands them to the main thread) instead
// of sleeping. Depends on the engine, its headless driver and the services' cloud client.
#pragma once

#include "engine/Engine.h"
#include "engine/headless/HeadlessDriver.h"
#include "services/CloudClient.h"
#include "services/ServiceCloudPlatform.h"

namespace test {

/// Steps frames until everything the cloud client was asked has been answered and handed
/// over, including what those answers asked next (a sign-in, then its download).
inline void settleCloud(engine::Engine& eng, engine::HeadlessDriver& driver) {
  driver.frame();  // a client made just now starts, and asks, in its first frame
  for (int round = 0; round < 50; ++round) {
    tarnvale::CloudClient* client = tarnvale::CloudClient::find(eng);
    if (tarnvale::ServiceCloudPlatform* platform = client ? client->platform() : nullptr) platform->waitIdle();
    if (eng.mainThread()->pending() == 0) return;
    driver.frame();
  }
}

}  // namespace test
