/*
 * Reads particle settings from JSON, checks them, writes them back, and runs the particles they
 * describe. An update emits first, then ages, moves and recolours the particles, then drops the
 * expired ones, and last destroys the node if the effect's life is over. The one-off burst and the
 * steady rate both go through emit(), which holds them to one shared cap. Random values come from
 * a single generator seeded in the constructor, so the order in which they are drawn is part of an
 * effect's look.
 */
#include "engine/anim/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/resources/JsonFields.h"

namespace engine {
namespace {

using nlohmann::json;

// Takes a plain number as a fixed range and sorts a pair, so [250, 100] becomes min 100, max 250
// and later code can rely on min <= max. The error from readVec2 is replaced because a plain
// number is accepted here too.
bool readRange(const json& j, FloatRange& out, std::string& error) {
  if (j.is_number()) {
    float v;
    if (!jsonfields::readFloat(j, v, error)) return false;
    out = {v, v};
    return true;
  }
  Vec2 v;
  if (!jsonfields::readVec2(j, v, error)) {
    error = "expected a number or [min, max], got " + j.dump();
    return false;
  }
  out = {std::min(v.x, v.y), std::max(v.x, v.y)};
  return true;
}

json writeRange(FloatRange r) {
  if (r.min == r.max) return jsonfields::tidy(r.min);
  return json::array({jsonfields::tidy(r.min), jsonfields::tidy(r.max)});
}

// A fixed range draws nothing from the generator. Turning a fixed value into a real range
// therefore shifts every later draw for the same seed.
float pick(Random& random, FloatRange r) { return r.min == r.max ? r.min : random.range(r.min, r.max); }

}  // namespace

std::optional<ParticleSettings> ParticleSettings::fromJson(const json& j, std::string& error) {
  if (!j.is_object()) {
    error = "expected an object";
    return std::nullopt;
  }
  ParticleSettings s;
  using namespace jsonfields;
  // The chain stops at the first field that fails, so `error` describes that field.
  const bool ok =
      optionalString(j, "sprite", s.sprite, error) && optionalInt(j, "burst", s.burst, error) &&
      optionalFloat(j, "rate", s.rate, error) && optionalFloat(j, "duration", s.duration, error) &&
      readMember(j, "lifetime", s.lifetime, error, readRange) && readMember(j, "speed", s.speed, error, readRange) &&
      readMember(j, "angle", s.angle, error, readRange) && readMember(j, "startSize", s.startSize, error, readRange) &&
      readMember(j, "endSize", s.endSize, error, readRange) && readMember(j, "spin", s.spin, error, readRange) &&
      readMember(j, "gravity", s.gravity, error, readVec2) &&
      readMember(j, "startColor", s.startColor, error, readColor) &&
      readMember(j, "endColor", s.endColor, error, readColor) &&
      optionalInt(j, "maxParticles", s.maxParticles, error) && optionalFloat(j, "life", s.life, error);
  if (!ok) return std::nullopt;
  // update() divides by a particle's lifetime, hence the strict lower bound. Checking min is
  // enough because readRange has sorted the pair. The constructor reserves maxParticles entries up
  // front, so the cap also bounds that memory.
  if (s.burst < 0 || s.rate < 0 || s.duration < 0 || s.maxParticles < 0 || s.maxParticles > 10000 ||
      s.lifetime.min <= 0) {
    error = "burst, rate, duration must not be negative, lifetime must be above 0, maxParticles at most 10000";
    return std::nullopt;
  }
  return s;
}

json ParticleSettings::toJson() const {
  using namespace jsonfields;
  return {{"sprite", sprite},
          {"burst", burst},
          {"rate", tidy(rate)},
          {"duration", tidy(duration)},
          {"lifetime", writeRange(lifetime)},
          {"speed", writeRange(speed)},
          {"angle", writeRange(angle)},
          {"startSize", writeRange(startSize)},
          {"endSize", writeRange(endSize)},
          {"spin", writeRange(spin)},
          {"gravity", writeVec2(gravity)},
          {"startColor", writeColor(startColor)},
          {"endColor", writeColor(endColor)},
          {"maxParticles", maxParticles},
          {"life", tidy(life)}};
}

// With duration 2 and lifetimes 0.5 to 1 a negative life gives 3: a particle emitted at the very
// end still has time to fade out. Zero passes through and update() takes it as no limit.
float ParticleSettings::effectiveLife() const { return life < 0 ? duration + lifetime.max : life; }

ParticleEmitter::ParticleEmitter(ParticleSettings settings, uint64_t seed, std::string effect)
    : settings_(std::move(settings)), effect_(std::move(effect)), random_(seed) {
  particles_.reserve(static_cast<size_t>(settings_.maxParticles));
}

bool ParticleEmitter::finished() const {
  // Before the first update there are no particles either; burstDone_ keeps such a fresh emitter
  // from counting as finished.
  return burstDone_ && particles_.empty() && (settings_.rate <= 0 || age_ >= settings_.duration);
}

void ParticleEmitter::emit(int count) {
  // Particles over the cap are dropped, not queued: with a cap of 200 and 195 alive, a request for
  // 10 makes 5.
  const int room = settings_.maxParticles - static_cast<int>(particles_.size());
  for (int i = 0; i < std::min(count, room); ++i) {
    Particle p;
    const float angle = pick(random_, settings_.angle) * kDegToRad;
    const float speed = pick(random_, settings_.speed);
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.lifetime = pick(random_, settings_.lifetime);
    p.spin = pick(random_, settings_.spin);
    p.startSize = pick(random_, settings_.startSize);
    p.endSize = pick(random_, settings_.endSize);
    p.size = p.startSize;
    p.color = settings_.startColor;
    particles_.push_back(p);
  }
}

void ParticleEmitter::update(float dt) {
  // A frame with no elapsed time does not even fire the burst; it waits for the first positive dt.
  if (dt <= 0) return;
  if (!burstDone_) {
    emit(settings_.burst);
    burstDone_ = true;
  }
  if (settings_.rate > 0 && age_ < settings_.duration) {
    // Only the part of the frame inside the duration counts: at age 0.9 of 1 second, a dt of 0.25
    // adds 0.1 seconds of emission. The fraction of a particle is carried over, so a rate of 30 at
    // dt 0.02 collects 0.6, then 1.2, emits one and keeps 0.2.
    rateCarry_ += settings_.rate * std::min(dt, settings_.duration - age_);
    const int n = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(n);
    emit(n);
  }
  age_ += dt;
  // Particles emitted in this call are in the list already and are moved by the full dt as well.
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = p.velocity + settings_.gravity * dt;
    p.position = p.position + p.velocity * dt;
    p.rotation += p.spin * dt;
    const float k = std::min(1.0f, p.age / p.lifetime);
    p.size = lerp(p.startSize, p.endSize, k);
    p.color = lerp(settings_.startColor, settings_.endColor, k);
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  const float life = settings_.effectiveLife();
  // Destroying the node comes last, so no member is used after it.
  if (life > 0 && age_ >= life) node().destroy();
}

}  // namespace engine
