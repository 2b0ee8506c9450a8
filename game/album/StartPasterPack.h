// The free starter pack ("Prefabs/startPasterPack") that the home guide offers once: it pops
// in with its free button; the button fades the window away and opens a level-1 pack on the
// home screen 0.3 s later. Depends on the pack window and the window helpers.
#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "uikit/HomeWindow.h"

namespace tarnvale {

class StartPasterPack : public engine::Component, public HomeWindow {
 public:
  /// Lets window templates name this component.
  static void registerTemplateType();
  static constexpr const char* kTemplate = "Prefabs/startPasterPack";
  /// The pack level of the starter pack.
  static constexpr int kPackLevel = 1;

  /// The free button; only the first press counts.
  void onClick();
  /// `cb` goes to the pack window, which runs it when it closes.
  void setCallBack(std::function<void()> cb) override { cb_ = std::move(cb); }

  void awake() override;

 private:
  std::function<void()> cb_;
  bool clicked_ = false;
};

}  // namespace tarnvale
