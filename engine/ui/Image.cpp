/*
 * Keeps the sprite path and the info looked up for it in step: a path set before awake is only
 * stored, and awake then does the lookup.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/resources/Resources.h"

namespace engine {

void Image::awake() {
  attached_ = true;
  lookUp();
  const Vec2 s = node().size();
  if (info_ && s.x == 0 && s.y == 0) setNativeSize();
}

void Image::lookUp() {
  info_ = nullptr;
  if (sprite_.empty() || !world().hasEngine()) return;
  info_ = engine().resources().sprite(sprite_);
}

void Image::setSprite(const std::string& path) {
  // An unchanged path is skipped only if its sprite was found; otherwise setting it again repeats
  // the lookup.
  if (path == sprite_ && (info_ || path.empty())) return;
  sprite_ = path;
  if (!attached_) return;
  lookUp();
  const Vec2 s = node().size();
  if (info_ && s.x == 0 && s.y == 0) setNativeSize();
}

void Image::setNativeSize() {
  if (info_) node().setSize(info_->size);
}

void Image::setFillAmount(float f) {
  node().catchUpTweens();
  fill_ = f >= 0 ? std::min(f, 1.0f) : 0.0f;  // NaN counts as empty
}

}  // namespace engine
