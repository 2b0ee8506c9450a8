// The home scene "MainScene": its layout comes from the template "Scenes/HomeScene" with
// the home screen's controller, the paged view and the level map. Depends on the engine's
// templates and the window kit's scene music; the home screen's component types are
// registered by the start-up's component list.
#pragma once

namespace engine {
class Engine;
class Node;
}  // namespace engine

namespace tarnvale {

/// Lays out the home screen under the canvas and gives its "Audio" object the scene music.
/// Returns the screen's root ("MainScene"), or null when its layout is missing or broken
/// (logged; the screen then stays empty).
engine::Node* buildMainScene(engine::Engine& engine);

}  // namespace tarnvale
