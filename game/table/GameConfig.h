// Prices and bonuses that depend on the level number. Stateless; compiled in.
#pragma once

namespace tarnvale {

class GameConfig {
 public:
  /// Coins to start a level when no life is left.
  static int getCostByLv(int lv);
  /// Clear bonus paid by the win window.
  static int getClearByLv(int lv);
  /// Price of one wild card.
  static int getWildByLv(int lv);
  /// First price of undo in a round, and its rise per paid use.
  static int getUndoByLv(int lv);
  static int getUndoRiseByLv(int lv);
  /// First price of +5 cards in a round, and its rise per paid use.
  static int getAdd5ByLv(int lv);
  static int getAdd5RiseByLv(int lv);
};

}  // namespace tarnvale
