// The services' part of the game's wiring: their template component types, and the
// analytics component that lives with the app.
#pragma once

namespace engine {
class Engine;
}

namespace tarnvale {

/// Makes the services' component types ("AdBtnCtrl") known to window templates.
void registerServiceComponents();
/// Starts the services that live with the app on `engine` (the cloud analytics).
void startAppServices(engine::Engine& engine);

}  // namespace tarnvale
