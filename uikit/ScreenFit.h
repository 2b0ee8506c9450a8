// How a screen of another shape than the 720 x 1280 canvas is filled: the fit factor
// a = (W x 1280) / (H x 720), the narrow-screen rule most windows use (shrink to the
// screen's width) and the wide-screen rule of the start background (grow to cover it).
// Reads the screen size from the engine.
#pragma once

namespace engine {
class Engine;
class Node;
}  // namespace engine

namespace tarnvale {

class ScreenFit {
 public:
  ScreenFit() = delete;

  /// The fit factor of the engine's screen; 1 on a canvas-shaped screen.
  static float factor(const engine::Engine& engine);
  /// Narrower than the canvas (W / H < 0.5625).
  static bool isNarrow(const engine::Engine& engine);
  /// Wider than the canvas (W / H > 0.5625).
  static bool isWide(const engine::Engine& engine);

  /// On a narrow screen gives `node` the scale (a, a, 1); otherwise leaves it. Returns
  /// whether it scaled. A null node is ignored.
  static bool applyNarrow(engine::Node* node);
  /// On a wide screen gives `node` the scale (a, a, 1); otherwise leaves it.
  static bool applyWide(engine::Node* node);
};

}  // namespace tarnvale
