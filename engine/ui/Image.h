// A picture on a node: a sprite by resource path ("card/hei_12"), drawn in the node's rect
// with the node's colour as tint, optionally filled only part-way from the left (bars).
// Holds state only; the renderer reads it. Sprite sizes come from engine::Resources.
#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace engine {

struct SpriteInfo;

class Image final : public Component {
 public:
  Image() = default;
  explicit Image(std::string sprite) : sprite_(std::move(sprite)) {}

  /// Shows the sprite at `path` ("" shows a plain tinted rect). A node still without a
  /// size takes the sprite's native size. A missing sprite is logged once; the path is kept.
  void setSprite(const std::string& path);
  const std::string& sprite() const { return sprite_; }
  /// File and native size of the sprite; null when none is set or it is missing.
  const SpriteInfo* spriteInfo() const { return info_; }
  /// Sizes the node to the sprite's declared size (no change when the sprite is missing).
  void setNativeSize();

  /// Share of the picture shown, from the left edge, clamped to 0..1.
  void setFillAmount(float f);
  float fillAmount() const {
    node().catchUpTweens();  // a fill tween may be behind inside a frame's callbacks
    return fill_;
  }

  /// Whether taps hit this picture (on by default; decorations over buttons turn it off).
  void setRaycastTarget(bool on) { raycast_ = on; }
  bool raycastTarget() const { return raycast_; }

  void awake() override;

 private:
  void lookUp();

  std::string sprite_;
  const SpriteInfo* info_ = nullptr;
  float fill_ = 1;
  bool raycast_ = true;
  bool attached_ = false;
};

}  // namespace engine
