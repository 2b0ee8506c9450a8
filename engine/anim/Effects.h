// Named particle effects by resource path ("Particals/glow1" is
// assets/Particals/glow1.json, a ParticleSettings object): spawn one under a node.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Engine;
class Node;
class ParticleEmitter;

struct Effects {
  /// A node named after the effect's last path part, under `parent` (null: a root) at
  /// `localPos`, with a ParticleEmitter; it removes itself after the effect's life. A
  /// missing or malformed definition is logged once and gives a short empty effect, so
  /// the caller always gets a node.
  static Node* spawn(Engine& engine, const std::string& path, Node* parent, Vec3 localPos = {});
  /// Adds the emitter of effect `path` to an existing node (templates use this).
  static ParticleEmitter* attach(Engine& engine, Node& node, const std::string& path);
  /// The random seed of a new emitter on `node`: its own stream, so that effects never
  /// shift the game's random numbers, and the same from run to run.
  static uint64_t seedFor(Engine& engine, const Node& node);
};

}  // namespace engine
