// The screen's root node "Canvas" (720 x 1280 points, origin at the centre, y up) under
// which every scene lays out its UI, and the lookup game code uses to reach it.
#pragma once

#include "engine/scene/World.h"

namespace engine {

inline constexpr const char* kCanvasNodeName = "Canvas";

struct Canvas {
  /// A new root node "Canvas" sized 720 x 1280.
  static Node* create(World& world);
  /// The first live root named "Canvas", or null.
  static Node* find(const World& world);
  /// The existing canvas, or a new one.
  static Node* findOrCreate(World& world);
};

}  // namespace engine
