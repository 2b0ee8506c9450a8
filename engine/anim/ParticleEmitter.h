// A simple particle emitter: a burst and/or a steady rate of particles that fly, fall,
// spin, shrink and fade in the emitter node's space. The particles are plain data the
// renderer draws; the node removes itself when the effect's life is over. Driven by the
// frame's scaled dt. Effects (engine/anim/Effects.h) makes them from named definitions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/scene/Component.h"

namespace engine {

/// A random value between min and max (equal for a fixed value).
struct FloatRange {
  float min = 0, max = 0;
};

struct ParticleSettings {
  std::string sprite;  ///< picture of one particle ("" = a soft dot)
  int burst = 10;      ///< particles emitted at once at the start
  float rate = 0;      ///< particles per second while emitting
  float duration = 0;  ///< how long the rate emits, seconds
  FloatRange lifetime{0.5f, 1.0f};
  FloatRange speed{100, 250};  ///< points per second
  FloatRange angle{0, 360};    ///< direction, degrees counter-clockwise from +x
  FloatRange startSize{16, 24};
  FloatRange endSize{0, 0};
  FloatRange spin{0, 0};  ///< degrees per second
  Vec2 gravity{0, 0};     ///< points per second squared
  Color startColor = Color::white();
  Color endColor = Color::white(0);
  int maxParticles = 200;
  /// Seconds until the node removes itself; negative: duration + the longest lifetime;
  /// 0: never (the owner destroys it).
  float life = -1;

  /// Reads settings from a JSON object; missing fields keep their defaults.
  static std::optional<ParticleSettings> fromJson(const nlohmann::json& j, std::string& error);
  nlohmann::json toJson() const;
  /// The life after the rules above.
  float effectiveLife() const;
};

struct Particle {
  Vec2 position;  ///< in the emitter node's space
  Vec2 velocity;
  float age = 0, lifetime = 1;
  float rotation = 0, spin = 0;
  float startSize = 0, endSize = 0;
  float size = 0;  ///< current
  Color color;     ///< current
};

class ParticleEmitter final : public Component {
 public:
  ParticleEmitter(ParticleSettings settings, uint64_t seed, std::string effect = {});

  const ParticleSettings& settings() const { return settings_; }
  /// The effect's resource path ("Particals/glow1"), "" when made in code.
  const std::string& effect() const { return effect_; }
  const std::vector<Particle>& particles() const { return particles_; }
  float age() const { return age_; }
  /// No particle left and nothing more to emit.
  bool finished() const;

  void update(float dt) override;

 private:
  void emit(int count);

  ParticleSettings settings_;
  std::string effect_;
  Random random_;
  std::vector<Particle> particles_;
  float age_ = 0;
  float rateCarry_ = 0;
  bool burstDone_ = false;
};

}  // namespace engine
