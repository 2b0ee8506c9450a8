// Plays named clips on a node ("break", "chain_shake", "hammerBeat"): once with a
// completion callback, or looping. Driven by the frame's scaled dt, so a time scale of 0
// pauses it. A destroyed node's animator never calls back.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/scene/Component.h"

namespace engine {

class Animator final : public Component {
 public:
  /// Adds a clip, replacing one of the same name.
  void addClip(AnimationClip clip);
  void addClip(std::shared_ptr<const AnimationClip> clip);
  bool hasClip(const std::string& name) const { return findClip(name) != nullptr; }
  const std::vector<std::shared_ptr<const AnimationClip>>& clips() const { return clips_; }

  /// Starts `clip` from its beginning, replacing the running one (which does not call
  /// back). `onDone` runs once when a clip played once ends, after its last pose is set.
  /// False (and a log line) when the animator has no such clip.
  bool play(const std::string& clip, bool loop = false, std::function<void()> onDone = {});
  /// Stops where it is, without the callback.
  void stop();
  bool isPlaying() const { return current_ != nullptr; }
  /// The running clip's name, "" when none.
  const std::string& currentClip() const;
  float clipTime() const { return time_; }
  /// Playback speed factor (1 = as authored).
  void setSpeed(float speed) { speed_ = speed; }

  /// A clip the animator starts by itself on its first update (and again on the first
  /// update after it was disabled and enabled), e.g. a chest that idles when switched on;
  /// a clip played since the last update goes on instead.
  void setAutoPlay(std::string clip, bool loop = true);
  const std::string& autoPlay() const { return autoPlay_; }
  bool autoPlayLoops() const { return autoLoop_; }

  void update(float dt) override;

 private:
  struct Bound {
    const ClipTrack* track;
    NodeHandle target;
    Vec3 base;  // value when the clip started, for relative tracks
  };
  const AnimationClip* findClip(const std::string& name) const;
  void apply(float t);

  std::vector<std::shared_ptr<const AnimationClip>> clips_;
  std::shared_ptr<const AnimationClip> current_;
  std::vector<Bound> bound_;
  std::function<void()> onDone_;
  float time_ = 0;
  float speed_ = 1;
  bool loop_ = false;
  std::string autoPlay_;
  bool autoLoop_ = true;
  uint64_t lastUpdateFrame_ = 0;
  bool playedSinceUpdate_ = false;
};

}  // namespace engine
