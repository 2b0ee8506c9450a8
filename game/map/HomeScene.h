// The home scene "MainScene": its layout comes from the template "Scenes/HomeScene" with
// the home screen's controller, the paged view and the level map. Depends on the engine's
// templates and the shell's scene music.
#pragma once

namespace engine {
class Engine;
class Node;
}  // namespace engine

namespace tarnvale {

/// Makes "MainScene", "PageView", "MainPage" and "LevelScroll" known to templates
/// (repeating it is harmless).
void registerHomeComponents();

/// Lays out the home screen under the canvas and gives its "Audio" object the scene music.
/// Returns the screen's root ("MainScene"), or null when its layout is missing or broken
/// (logged; the screen then stays empty).
engine::Node* buildMainScene(engine::Engine& engine);

}  // namespace tarnvale
