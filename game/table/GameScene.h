// The round scene "GameScene": its layout comes from the template "Scenes/GameScene" and
// its controller is GameControl (whose template type the start-up's component list
// registers). Builds the scene and registers its builder.
#pragma once

namespace engine {
class Engine;
}

namespace tarnvale {

/// Lays out the round under the canvas: the template, or a bare controller node when the
/// template is missing (the controller then builds the parts it needs).
void buildGameScene(engine::Engine& engine);
/// Puts "GameScene" in the engine's scene list (the round's component types must be
/// registered already: registerGameComponents).
void registerGameScene(engine::Engine& engine);

}  // namespace tarnvale
