/*
 * Turns JSON into keyframe clips and back, and works out a track's value at a given time. Reading
 * is all or nothing: the first bad field ends it with an error that names the clip and, where one
 * is involved, the track index. A clip that does get through has at least one key in every track,
 * sorted by time. Sampling relies on that order because it finds the surrounding keys by binary
 * search, so tracks built in code must be sorted as well.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/resources/JsonFields.h"

namespace engine {
namespace {

using nlohmann::json;

struct PropertyName {
  ClipProperty property;
  const char* name;
};
// Both directions use this table: reading looks a property up by name and writing looks it up by
// value. A property missing here would be written as "?", which reading rejects as unknown.
constexpr PropertyName kProperties[] = {{ClipProperty::Position, "position"},
                                        {ClipProperty::Scale, "scale"},
                                        {ClipProperty::Rotation, "rotation"},
                                        {ClipProperty::Alpha, "alpha"},
                                        {ClipProperty::Sprite, "sprite"}};

const char* nameOf(ClipProperty p) {
  for (const auto& entry : kProperties)
    if (entry.property == p) return entry.name;
  return "?";
}

// Alpha uses only x of the key's value, and a rotation given as one number uses only z, so 90
// becomes (0, 0, 90). Sprite keys leave the value alone and fill the string instead. On false, the
// caller puts the clip and track in front of the error.
bool readKeyValue(ClipProperty property, const json& v, ClipKey& key, std::string& error) {
  switch (property) {
    case ClipProperty::Sprite:
      if (!v.is_string()) {
        error = "expected a sprite path, got " + v.dump();
        return false;
      }
      key.sprite = v.get<std::string>();
      return true;
    case ClipProperty::Alpha: return jsonfields::readFloat(v, key.value.x, error);
    case ClipProperty::Rotation:
      if (v.is_number()) {  // a plain angle turns in the screen plane
        key.value = {};
        return jsonfields::readFloat(v, key.value.z, error);
      }
      key.value = {};
      return jsonfields::readVec3(v, key.value, error);
    // Scale starts from ones where the others start from zeros, so a component that the reader
    // leaves untouched would keep the node's size instead of flattening it.
    case ClipProperty::Scale: key.value = {1, 1, 1}; return jsonfields::readVec3(v, key.value, error);
    case ClipProperty::Position: key.value = {}; return jsonfields::readVec3(v, key.value, error);
  }
  return false;
}

}  // namespace

Vec3 ClipTrack::sample(float t) const {
  if (keys.empty()) return {};
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // Finds the first key strictly later than t. The two returns above ensure that, with sorted
  // keys, it is neither the first key nor past the end, so the key before it exists. With x at 10
  // on second 0 and 20 on second 2, t = 0.5 blends a quarter of the way and gives 12.5.
  const auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const ClipKey& k) { return v < k.time; });
  const ClipKey& b = *next;
  const ClipKey& a = *(next - 1);
  if (step || b.time <= a.time) return a.value;
  return lerp(a.value, b.value, (t - a.time) / (b.time - a.time));
}

// Before the first key this gives the first key's sprite, and from then on the latest key at or
// before t. The result is a reference into the track, or to a static empty string when there are
// no keys, so it must not outlive the track.
const std::string& ClipTrack::spriteAt(float t) const {
  static const std::string kNone;
  if (keys.empty()) return kNone;
  const auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const ClipKey& k) { return v < k.time; });
  return next == keys.begin() ? keys.front().sprite : (next - 1)->sprite;
}

std::optional<AnimationClip> AnimationClip::fromJson(const std::string& name, const json& j, std::string& error) {
  if (!j.is_object()) {
    error = "clip \"" + name + "\": expected an object";
    return std::nullopt;
  }
  AnimationClip clip;
  clip.name = name;
  // A negative value marks the duration as not given, so a negative number in the JSON also falls
  // back to the last key's time.
  float duration = -1;
  if (!jsonfields::optionalFloat(j, "duration", duration, error)) {
    error = "clip \"" + name + "\": " + error;
    return std::nullopt;
  }
  const auto tracks = j.find("tracks");
  if (tracks == j.end() || !tracks->is_array()) {
    error = "clip \"" + name + "\": \"tracks\" must be an array";
    return std::nullopt;
  }
  float lastKey = 0;
  for (size_t i = 0; i < tracks->size(); ++i) {
    const json& tj = (*tracks)[i];
    const std::string where = "clip \"" + name + "\" track " + std::to_string(i) + ": ";
    if (!tj.is_object()) {
      error = where + "expected an object";
      return std::nullopt;
    }
    ClipTrack track;
    std::string property;
    if (!jsonfields::optionalString(tj, "path", track.path, error) ||
        !jsonfields::optionalString(tj, "property", property, error) ||
        !jsonfields::optionalBool(tj, "relative", track.relative, error) ||
        !jsonfields::optionalBool(tj, "step", track.step, error)) {
      error = where + error;
      return std::nullopt;
    }
    const auto known = std::find_if(std::begin(kProperties), std::end(kProperties),
                                    [&](const PropertyName& p) { return property == p.name; });
    if (known == std::end(kProperties)) {
      error = where + "unknown property \"" + property + "\" (position, scale, rotation, alpha or sprite)";
      return std::nullopt;
    }
    track.property = known->property;
    if (track.property == ClipProperty::Sprite) track.step = true;
    const auto keys = tj.find("keys");
    if (keys == tj.end() || !keys->is_array() || keys->empty()) {
      error = where + "\"keys\" must be a non-empty array of [time, value]";
      return std::nullopt;
    }
    for (const json& kj : *keys) {
      ClipKey key;
      // The time is read before it is checked for being negative, and any failure here reports the
      // whole offending key in place of the reader's own message.
      if (!kj.is_array() || kj.size() != 2 || !jsonfields::readFloat(kj[0], key.time, error) || key.time < 0) {
        error = where + "a key must be [time >= 0, value], got " + kj.dump();
        return std::nullopt;
      }
      if (!readKeyValue(track.property, kj[1], key, error)) {
        error = where + error;
        return std::nullopt;
      }
      track.keys.push_back(std::move(key));
    }
    // Keys may come in any order. The stable sort keeps keys of equal time in file order, which
    // lets a pair make a jump: with values 0 and 5 both at second 1, between other keys, the track
    // blends towards 0 before that second and continues from 5 at it.
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const ClipKey& a, const ClipKey& b) { return a.time < b.time; });
    lastKey = std::max(lastKey, track.keys.back().time);
    clip.tracks.push_back(std::move(track));
  }
  // A given duration wins even when it differs from the last key: a longer one holds the final
  // pose, a shorter one ends the clip before the later keys.
  clip.duration = duration >= 0 ? duration : lastKey;
  return clip;
}

// Fields at their defaults are left out, and so is the name, which fromJson takes as a separate
// argument. The duration is written even if it was originally derived from the keys.
json AnimationClip::toJson() const {
  json tracksJson = json::array();
  for (const ClipTrack& track : tracks) {
    json keysJson = json::array();
    for (const ClipKey& key : track.keys) {
      json value;
      switch (track.property) {
        case ClipProperty::Sprite: value = key.sprite; break;
        case ClipProperty::Alpha: value = jsonfields::tidy(key.value.x); break;
        default: value = jsonfields::writeVec3(key.value); break;
      }
      keysJson.push_back(json::array({jsonfields::tidy(key.time), value}));
    }
    json t = {{"property", nameOf(track.property)}, {"keys", keysJson}};
    if (!track.path.empty()) t["path"] = track.path;
    if (track.relative) t["relative"] = true;
    // Reading forces step on for sprite tracks, so writing it there would add nothing.
    if (track.step && track.property != ClipProperty::Sprite) t["step"] = true;
    tracksJson.push_back(std::move(t));
  }
  return {{"duration", jsonfields::tidy(duration)}, {"tracks", tracksJson}};
}

}  // namespace engine
