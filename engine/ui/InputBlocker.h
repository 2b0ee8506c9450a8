// A raycast target over the node's whole rect that swallows taps: dark layers behind
// windows and the round's "panel" raised while cards fly. Taps on it do not reach what
// lies behind, nor handlers of its ancestors; handlers on the blocker's own node still
// hear them (a guide overlay that is tapped to continue).
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class InputBlocker final : public Component {
 public:
  /// Catch every point on screen, whatever the node's rect (wide screens show more than
  /// 720 points across).
  void setFullScreen(bool on) { fullScreen_ = on; }
  bool fullScreen() const { return fullScreen_; }

 private:
  bool fullScreen_ = false;
};

}  // namespace engine
