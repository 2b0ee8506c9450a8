// The video box of the round (the round's "adbox" node): once the round has shown it and
// made its button usable, a watched rewarded video hops the box to the middle, grows it,
// and puts three more cards under the stock (GameControl::Add3Card); then the box goes.
// Depends on the round controller, the ad facade, analytics and the sound player.
#pragma once

#include "engine/scene/Component.h"
#include "game/services/iCabkll.h"

namespace tarnvale {

class AdBox : public engine::Component, public iCabkll {
 public:
  /// Lets window templates name this component.
  static void registerTemplateType();
  /// The box's button: asks for a rewarded video with the box as receiver.
  void Click();
  /// The reward, 0.1 s after it was earned (timed step "SuccessCal"); once per box.
  void SuccessCal();
  void onCloseCallBack() override;
  void onCompleteCallBack() override;

  /// The video's reward has been taken (the cards are on their way).
  bool rewarded() const { return rewarded_; }

  void awake() override;

 private:
  bool rewarded_ = false;
};

}  // namespace tarnvale
