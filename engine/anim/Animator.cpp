/*
 * Plays one clip at a time by resolving its tracks to nodes once, at the start, and then writing
 * sampled values to those nodes on each update. The bound tracks point into the current clip, so
 * the two are set and cleared together. An update first decides whether the idle clip has to
 * start, then advances time, and finally poses, wraps or finishes.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"

namespace engine {

void Animator::addClip(AnimationClip clip) { addClip(std::make_shared<const AnimationClip>(std::move(clip))); }

// Replacing a clip that is running does not disturb it: the current clip shares ownership of the
// old one, and the new one is used from the next play.
void Animator::addClip(std::shared_ptr<const AnimationClip> clip) {
  if (!clip) return;
  for (auto& existing : clips_)
    if (existing->name == clip->name) {
      existing = std::move(clip);
      return;
    }
  clips_.push_back(std::move(clip));
}

const AnimationClip* Animator::findClip(const std::string& name) const {
  for (const auto& clip : clips_)
    if (clip->name == name) return clip.get();
  return nullptr;
}

const std::string& Animator::currentClip() const {
  static const std::string kNone;
  return current_ ? current_->name : kNone;
}

bool Animator::play(const std::string& name, bool loop, std::function<void()> onDone) {
  std::shared_ptr<const AnimationClip> clip;
  for (const auto& c : clips_)
    if (c->name == name) clip = c;
  if (!clip) {
    logWarn("animator on \"" + node().path() + "\" has no clip \"" + name + "\"");
    return false;
  }
  current_ = std::move(clip);
  playedSinceUpdate_ = true;
  loop_ = loop;
  onDone_ = std::move(onDone);
  time_ = 0;
  bound_.clear();
  for (const ClipTrack& track : current_->tracks) {
    // A track whose node is missing is skipped with a warning while the rest of the clip still
    // plays. Nodes are looked up only here, so one added later is not picked up until the clip is
    // played again.
    Node* target = node().find(track.path);
    if (!target) {
      const std::string line = "clip \"" + name + "\" on \"" + node().path() + "\": no node \"" + track.path + "\"";
      if (world().hasEngine())
        engine().resources().warnOnce("clip:" + node().path() + ":" + name + ":" + track.path, line);
      continue;
    }
    Vec3 base{};
    switch (track.property) {
      case ClipProperty::Position: base = target->localPosition(); break;
      case ClipProperty::Scale: base = target->localScale(); break;
      case ClipProperty::Rotation: base = target->localEuler(); break;
      case ClipProperty::Alpha: base = {target->color().a, 0, 0}; break;
      case ClipProperty::Sprite: break;
    }
    bound_.push_back({&track, target->handle(), base});
  }
  // Sets the first pose at once, so the node does not show its old pose until the next update.
  apply(0);
  return true;
}

void Animator::stop() {
  current_.reset();
  bound_.clear();
  onDone_ = nullptr;
}

void Animator::setAutoPlay(std::string clip, bool loop) {
  autoPlay_ = std::move(clip);
  autoLoop_ = loop;
}

void Animator::apply(float t) {
  for (const Bound& b : bound_) {
    // The node may have been destroyed since the clip started, in which case its track is passed
    // over.
    Node* target = b.target.get();
    if (!target) continue;
    const ClipTrack& track = *b.track;
    if (track.property == ClipProperty::Sprite) {
      if (auto* image = target->getComponent<Image>()) {
        const std::string& sprite = track.spriteAt(t);
        if (sprite != image->sprite()) image->setSprite(sprite);
      }
      continue;
    }
    const Vec3 v = track.sample(t);
    switch (track.property) {
      case ClipProperty::Position: target->setLocalPosition(track.relative ? b.base + v : v); break;
      case ClipProperty::Rotation: target->setLocalEuler(track.relative ? b.base + v : v); break;
      case ClipProperty::Scale:  // a relative scale multiplies
        // With a base scale of 2, a key of 1.5 gives 3, and a key of 1 leaves the size as it was.
        target->setLocalScale(track.relative ? Vec3{b.base.x * v.x, b.base.y * v.y, b.base.z * v.z} : v);
        break;
      case ClipProperty::Alpha: target->setAlpha(track.relative ? b.base.x + v.x : v.x); break;
      case ClipProperty::Sprite: break;
    }
  }
}

void Animator::update(float dt) {
  // A clip the game asked for since the last update (say, right after creating the node)
  // wins over the idle clip that would start now.
  const bool asked = playedSinceUpdate_;
  if (!autoPlay_.empty() && world().hasEngine()) {
    // A gap in the frames means the animator was switched off (or its node hidden);
    // switching it on again starts its idle clip afresh.
    const uint64_t frame = engine().frameCount();
    // Last updated in frame 10, the animator carries on in frame 11 but restarts its idle clip in
    // frame 14. Zero means never updated, which is unambiguous because the engine counts a frame
    // before it updates components.
    if (!asked && (lastUpdateFrame_ == 0 || frame > lastUpdateFrame_ + 1)) play(autoPlay_, autoLoop_);
    lastUpdateFrame_ = frame;
  } else if (!autoPlay_.empty() && lastUpdateFrame_ == 0) {
    // Without an engine there is no frame count to reveal a gap, so the idle clip starts only
    // once.
    if (!asked) play(autoPlay_, autoLoop_);
    lastUpdateFrame_ = 1;
  }
  playedSinceUpdate_ = false;
  if (!current_ || dt <= 0) return;
  time_ += dt * speed_;
  const float duration = current_->duration;
  if (time_ < duration) {
    apply(time_);
    return;
  }
  if (loop_) {
    // Keeps the overshoot so that loops do not drift: a clip of 1 second at time 1.05 goes on from
    // 0.05. A clip without length stays at 0.
    time_ = duration > 0 ? std::fmod(time_, duration) : 0;
    apply(time_);
    return;
  }
  apply(duration);
  // The callback is moved out and the state cleared before the call, so a clip that the callback
  // starts is not wiped afterwards.
  auto done = std::move(onDone_);
  current_.reset();
  bound_.clear();
  time_ = duration;
  if (done) done();  // may start another clip
}

}  // namespace engine
