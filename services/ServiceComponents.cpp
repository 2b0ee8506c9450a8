/*
 * Hands the engine to the cloud client for its app-wide start.
 */
#include "services/ServiceComponents.h"

#include "services/CloudClient.h"

namespace tarnvale {

void startAppServices(engine::Engine& engine) { CloudClient::startWithApp(engine); }

}  // namespace tarnvale
