// What the home screen needs from the windows it opens and waits for: the box at the end of
// a map page and the welcome-back gift take a reward list and a closing callback, the
// win-streak window a callback that continues the after-win sequence. The windows implement
// this beside their engine::Component. Depends on the scene graph only.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {
class Node;
}

namespace tarnvale {

/// Reward kinds and amounts in the order a window shows them (kind 0 coins, 1 lives,
/// 2 wild cards, 3 undo tools, 4 +5-cards tools).
using RewardList = std::vector<std::pair<int, int>>;

class HomeWindow {
 public:
  virtual ~HomeWindow() = default;
  /// Shows and credits the rewards (box and welcome windows); other windows ignore it.
  virtual void SetReward(const RewardList& rewards) { (void)rewards; }
  /// `cb` runs just before the window destroys itself.
  virtual void setCallBack(std::function<void()> cb) = 0;
  /// Opened by the after-win sequence: the win-streak window animates its newest step and
  /// then calls `cb` when it closes.
  virtual void SetMove(std::function<void()> cb) { setCallBack(std::move(cb)); }
};

/// The first component of `window` or of a node below it that is a HomeWindow, or null.
HomeWindow* findHomeWindow(engine::Node* window);

}  // namespace tarnvale
