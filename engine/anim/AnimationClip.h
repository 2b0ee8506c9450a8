// A named animation clip: keyframe tracks of position, scale, rotation, alpha or sprite on
// the animated node or on nodes below it (by slash path). Defined in code or as JSON in
// templates and clip files (format in engine/resources/TEMPLATES.md).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace engine {

enum class ClipProperty { Position, Scale, Rotation, Alpha, Sprite };

struct ClipKey {
  float time = 0;
  Vec3 value{};        ///< position/scale (x, y, z), rotation (Euler degrees), alpha in x
  std::string sprite;  ///< for Sprite tracks
};

struct ClipTrack {
  std::string path;  ///< node below the animated one ("" = the animated node itself)
  ClipProperty property = ClipProperty::Position;
  /// Values are offsets added to what the node had when the clip started (shakes on a card
  /// that can be anywhere), instead of absolute local values.
  bool relative = false;
  /// Hold each key until the next one instead of blending (always so for sprites).
  bool step = false;
  std::vector<ClipKey> keys;  ///< sorted by time

  /// The value at time t (clamped to the first and last keys).
  Vec3 sample(float t) const;
  const std::string& spriteAt(float t) const;
};

struct AnimationClip {
  std::string name;
  float duration = 0;  ///< the last key's time when not given
  std::vector<ClipTrack> tracks;

  /// Reads a clip from its JSON object; nullopt with `error` saying what is wrong.
  static std::optional<AnimationClip> fromJson(const std::string& name, const nlohmann::json& j, std::string& error);
  nlohmann::json toJson() const;
};

}  // namespace engine
