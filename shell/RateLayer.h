// The rating request ("Prefabs/rate") that the home screen opens now and then. A good
// rating is remembered (`isRate`), so the request never comes back, and opens the store
// page; a bad one just closes, so it is asked again later. Depends on the time-keyed
// record, the sound player and the window helpers.
#pragma once

#include "engine/scene/Component.h"

namespace tarnvale {

class RateLayer : public engine::Component {
 public:
  /// Makes "RateLayer" known to window templates.
  static void registerTemplateType();

  void goodRate();
  void badRate();

  void awake() override;
};

}  // namespace tarnvale
