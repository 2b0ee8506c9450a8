/*
 * Sorts a screen into narrow, wide or canvas-shaped by an exact comparison, and scales a node by
 * the engine's fit factor only in the matching case.
 */
#include "uikit/ScreenFit.h"

#include <cstdint>

#include "engine/Engine.h"
#include "engine/scene/Node.h"

namespace tarnvale {
namespace {

// W / H against 720 / 1280, compared in whole numbers so that a canvas-shaped screen is
// neither narrow nor wide.
int64_t shapeSign(const engine::Engine& e) {
  const int64_t w = e.screenWidth();
  const int64_t h = e.screenHeight();
  // Without a usable size the screen counts as canvas-shaped, so nothing is scaled.
  if (w <= 0 || h <= 0) return 0;
  // Cross-multiplying avoids rounding: 1080 x 1920 gives 1080 * 1280 = 1920 * 720 = 1382400, hence
  // sign 0.
  const int64_t lhs = w * static_cast<int64_t>(engine::kCanvasHeight);
  const int64_t rhs = h * static_cast<int64_t>(engine::kCanvasWidth);
  return (lhs > rhs) - (lhs < rhs);
}

// Returns true so that callers can chain it after their shape test.
bool scaleBy(engine::Node* node, float a) {
  node->setLocalScale(engine::Vec3{a, a, 1});
  return true;
}

}  // namespace

float ScreenFit::factor(const engine::Engine& engine) { return engine.fitFactor(); }

bool ScreenFit::isNarrow(const engine::Engine& engine) { return shapeSign(engine) < 0; }

bool ScreenFit::isWide(const engine::Engine& engine) { return shapeSign(engine) > 0; }

bool ScreenFit::applyNarrow(engine::Node* node) {
  if (!node) return false;
  const engine::Engine& e = node->engine();
  return isNarrow(e) && scaleBy(node, factor(e));
}

bool ScreenFit::applyWide(engine::Node* node) {
  if (!node) return false;
  const engine::Engine& e = node->engine();
  return isWide(e) && scaleBy(node, factor(e));
}

}  // namespace tarnvale
