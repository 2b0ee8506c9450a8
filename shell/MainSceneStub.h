// A plain home screen until the full one arrives: background, coin counter, the level
// label and the start button, which spends a life (or the level's coin price when no life
// is left) and fades into the round. Depends on the player record, the level prices, the
// sound player and the scene fades.
#pragma once

#include "engine/scene/Component.h"

namespace tarnvale {

class MainSceneStub : public engine::Component {
 public:
  /// "page/startBtn", with the children "costNode" ("costNode/cost") and "lifeNode" ("lifeNode/cost").
  engine::Node* startBtn = nullptr;
  /// "page/lvText": "Level N".
  engine::Node* lvText = nullptr;
  /// "topBg/coin/Text".
  engine::Node* coinText = nullptr;
  /// The cover the scene fades behind when it is left or entered.
  engine::Node* loadImage = nullptr;

  /// The start button. Spends a life, or the level's price in coins when no life is left
  /// (nothing when the coins do not reach it), saves and leaves for the round.
  void onStartClick();
  /// Redraws the start button's price or lives from the record.
  void RefreshLife();
  void RefreshCoin();

  void awake() override;
  void start() override;

  /// Makes "MainSceneStub" known to templates.
  static void registerTemplateType();

 private:
  engine::Node* need(const char* path);
  int curLevel_ = 1;
  bool leaving_ = false;
};

}  // namespace tarnvale
