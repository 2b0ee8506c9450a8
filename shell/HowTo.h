// The album's help window ("Prefabs/howto"): how stickers are collected and what a full
// page gives. Opened by the album; only closes. Depends on the sound player and the window
// helpers.
#pragma once

#include "engine/scene/Component.h"

namespace tarnvale {

class HowTo : public engine::Component {
 public:
  /// Makes "HowTo" known to window templates.
  static void registerTemplateType();

  void closeClick();

  void awake() override;
};

}  // namespace tarnvale
