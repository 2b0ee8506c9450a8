// The round scene "GameScene": its layout comes from the template "Scenes/GameScene" and
// its controller is GameControl. Registers the table's template component types (the
// round controller and the guide overlay) and the scene builder.
#pragma once

namespace engine {
class Engine;
}

namespace tarnvale {

/// Makes "GameControl" and "GradeCtrl" known to window templates (once per process).
void registerTableComponents();
/// Lays out the round under the canvas: the template, or a bare controller node when the
/// template is missing (the controller then builds the parts it needs).
void buildGameScene(engine::Engine& engine);
/// registerTableComponents, and "GameScene" in the engine's scene list.
void registerGameScene(engine::Engine& engine);

}  // namespace tarnvale
