// The window animations every screen shares (pop in by scale, fade in, fade out, shrink
// away), coin-amount grouping, the two toasts and the scene-change fades. Built on the
// engine's tweens (one sequence per helper, bound to the animated node, starting with a wait
// of `tt` seconds; the helpers return at once), templates and scenes.
#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
class Image;
}  // namespace engine

namespace tarnvale {

class Utils {
 public:
  Utils() = delete;

  /// Shows `node` at scale (0, 0, 1); after `tt` s scales it to 1.1 in 0.2 s, then to 1 in 0.2 s.
  static void popScale(engine::Node* node, float tt);
  /// A dimming backdrop: the image starts transparent black and fades to alpha 0.9 in 0.3 s.
  static void popTrans(engine::Image* iamge, float tt);
  /// The object's image starts transparent white and fades to opaque in 0.5 s.
  static void popTrans(engine::Node* iamge, float tt);
  /// Shows the object; it (when it has an image) and each direct child with an image or a
  /// text start transparent white and fade to opaque together in 0.5 s.
  static void popTransAll(engine::Node* iamge, float tt);
  /// Fades the image to transparent in 0.3 s.
  static void hideTrans(engine::Image* iamge, float tt);
  /// Fades the object's image and each direct child's image or text to transparent together
  /// in 0.5 s; deeper descendants and children with neither keep their colour. The object
  /// stays active.
  static void hideTransAll(engine::Node* iamge, float tt);
  /// As hideTransAll, the fade taking `fadeTime` s.
  static void hideTransAll2(engine::Node* iamge, float fadeTime, float tt);
  /// As hideTransAll, then destroys the object when the fade ends.
  static void hideTransAllAndDestroy(engine::Node* iamge, float tt);
  /// Scales `node` to 1.1 in 0.2 s, then to (0, 0, 1) in 0.2 s, then runs `complete` if given
  /// (not when the node is destroyed first).
  static void hideScale(engine::Node* node, std::function<void()> complete, float tt);

  /// Groups the digits in threes: 1234567 -> "1,234,567", -2500 -> "-2,500".
  static std::string FormatMoney(int money);
  /// The same for a number given as text; a fraction is kept as it is ("1234.50" -> "1,234.50").
  static std::string FormatMoney(const std::string& money);

  /// The no-video toast ("Prefabs/noadtxt" with its own text).
  static void showNoVideo();
  /// The toast showing `txt`.
  static void showNoPick(const std::string& txt);

  /// Leaves for `sceneName`: with a cover, sets isLaoding, fades the cover in over 0.3 s in
  /// front of everything, waits 0.1 s and loads; without one (null) loads at once.
  static void jumpOutScene(engine::Node* loadImage, const std::string& sceneName);
  /// On entering a scene left through the fade: shows the cover, fades it out over 0.5 s,
  /// hides it 0.1 s later, and clears isLaoding at once. Otherwise leaves the cover as laid out.
  static void jumpInScene(engine::Node* loadImage);

  /// A toast is on screen (at most one at a time; a second request is dropped).
  static inline bool isLoadAding = false;
  /// A scene was left through the fade and the next one has not faded in yet.
  static inline bool isLaoding = false;
};

}  // namespace tarnvale
