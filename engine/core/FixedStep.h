// The game's fixed step: every platform loop (the SDL window, the headless driver) advances
// the engine's clock by whole steps of this length, so game time never depends on the frame
// rate. Depends on nothing.
#pragma once

namespace engine {

/// Steps per second of game time.
inline constexpr int kStepsPerSecond = 60;
/// One step, in seconds (1/60 s).
inline constexpr double kFixedStep = 1.0 / kStepsPerSecond;

}  // namespace engine
