// The services' part of the start-up: the ad service of this build, handed to the ad facade,
// the store of this build, and the cloud client that lives with the app.
#pragma once

#include <memory>

namespace engine {
class Engine;
}

namespace tarnvale {

class AdService;
class Store;
struct ServicesConfig;

/// The ad service of this build, set up from the config (LocalAdService here; a phone
/// build defines its own in place of LocalAdService.cpp).
std::unique_ptr<AdService> makePlatformAdService(const ServicesConfig& config);

/// The store of this build from "config/store" (LocalStore here; a phone build defines its
/// own in place of LocalStore.cpp); null without a usable config.
std::unique_ptr<Store> makePlatformStore(engine::Engine& engine);

/// Starts the services that live with the app on `engine` (the cloud client, which
/// connects the analytics once its service answers).
void startAppServices(engine::Engine& engine);

}  // namespace tarnvale
