// A node that removes itself a while after it appears (effects, short-lived labels).
// Runs on the game clock through the engine's scheduler.
#pragma once

#include "engine/scene/Component.h"

namespace tarnvale {

class AutoDestroy : public engine::Component {
 public:
  explicit AutoDestroy(float lifeSeconds = -1) : time(lifeSeconds) {}

  /// Seconds from start until the node destroys itself; 0 or less keeps it.
  float time = -1;

  void awake() override;
  void start() override;

  /// Makes "AutoDestroy" (field "time") known to templates.
  static void registerTemplateType();
};

}  // namespace tarnvale
