/*
 * Builds particle emitters from JSON definitions, either on an existing node or on a new one made
 * for the effect. A definition that cannot be used is replaced by an empty effect, so callers need
 * no failure path.
 */
#include "engine/anim/Effects.h"

#include "engine/Engine.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/resources/Resources.h"

namespace engine {

uint64_t Effects::seedFor(Engine& engine, const Node& node) {
  // Frame, node index and generation are shifted to different bits, so emitters made in the same
  // frame on different nodes normally get different seeds.
  return engine.random().seed() ^ (engine.frameCount() << 32) ^ (uint64_t{node.id().index} << 8) ^ node.id().generation;
}

ParticleEmitter* Effects::attach(Engine& engine, Node& node, const std::string& path) {
  Resources& resources = engine.resources();
  const nlohmann::json* definition = resources.json(path);  // logs a missing or malformed file once
  std::optional<ParticleSettings> settings;
  if (definition) {
    std::string error;
    settings = ParticleSettings::fromJson(*definition, error);
    if (!settings)
      resources.warnOnce("effect:" + path, "malformed particle effect in " + resources.sourceName(path) + ": " + error);
  }
  if (!settings) {
    // Nothing to show, but the caller still gets a node to place and animate.
    settings.emplace();
    // No burst and a life of half a second stand in for the effect.
    settings->burst = 0;
    settings->life = 0.5f;
  }
  return node.addComponent<ParticleEmitter>(std::move(*settings), seedFor(engine, node), path);
}

Node* Effects::spawn(Engine& engine, const std::string& path, Node* parent, Vec3 localPos) {
  // The node takes the part after the last slash, so "Particals/glow1" gives "glow1"; a path
  // without a slash is used whole.
  const size_t slash = path.rfind('/');
  Node* node = engine.world().createNode(slash == std::string::npos ? path : path.substr(slash + 1), parent);
  node->setLocalPosition(localPos);
  attach(engine, *node, path);
  return node;
}

}  // namespace engine
