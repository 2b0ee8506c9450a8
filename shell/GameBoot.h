// The game's wiring into an engine: the three scenes ("StartScene", "MainScene",
// "GameScene"), the game's template component types, and the start screen as the first
// scene. The front end calls bootGame once, after the sounds are registered.
#pragma once

namespace engine {
class Engine;
class Node;
}  // namespace engine

namespace tarnvale {

/// Registers the game's component types and scenes with `engine` and loads "StartScene"
/// (built at the end of the next frame).
void bootGame(engine::Engine& engine);

/// The one list of the game's template component types: the window kit's, the round's,
/// the home screen's, the result windows', the ad button's and the shell's, each by its
/// own registerTemplateType (once per process is enough; repeating it is harmless).
void registerGameComponents();

}  // namespace tarnvale
