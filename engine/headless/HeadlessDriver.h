// Drives an Engine without a window: fixed 1/60 s frames (each first lets the answers that
// other threads have on their way arrive, see MainThreadQueue), taps by node path through Input
// (so blockers and draw order count), node lookup, a JSON dump of the scene, and a script
// runner for `--headless --script FILE` and tests.
//
// Script: one command per line, `#` starts a comment, a PATH with spaces goes in quotes.
//   tap PATH                   tap the centre of a node (fails when it is missing or hidden)
//   tapat X Y                  tap a canvas point
//   drag X1 Y1 X2 Y2 [SECONDS] press, move in frames, release (default 0.2 s)
//   type TEXT                  type into the focused text field (the rest of the line)
//   wait SECONDS               run frames of 1/60 s
//   timescale S                set the engine's time scale
//   dump [PATH]                write the scene (or a subtree) as one JSON line
//   expect PATH FIELD VALUE    compare a field (see HeadlessDriver::field) with VALUE
//   shot FILE                  draw the current frame into a PNG (needs a renderer: see ShotHook);
//                              not taken (and the run fails) after an `expect` that failed since the last shot
// A failed expect is reported and the script goes on; an unknown command or a bad line
// stops it. The exit code is 0 when every line passed.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/FixedStep.h"
#include "engine/core/Math.h"

namespace engine {

class Engine;
class Node;

class HeadlessDriver {
 public:
  /// One frame: the game's fixed step.
  static constexpr float kFrameSeconds = 1.0f / kStepsPerSecond;

  explicit HeadlessDriver(Engine& engine) : engine_(engine) {}
  Engine& engine() const { return engine_; }

  /// Runs whole frames of 1/60 s covering `seconds` (0.5 s = 30 frames); fractions of a
  /// frame carry over to the next call. Returns the number of frames run.
  int advance(float seconds);
  /// Runs exactly one frame.
  void frame();

  /// Taps the centre of the node at `path`; false when it is missing or inactive (logged)
  /// or something in front of it caught the tap.
  bool tap(const std::string& path);
  bool tap(Vec2 canvasPoint);
  /// Presses at `from`, moves to `to` over `seconds` of frames, releases.
  void drag(Vec2 from, Vec2 to, float seconds = 0.2f);

  /// A node by path from a root ("Canvas/bg/playBtn"), else below any root ("bg/playBtn").
  Node* find(const std::string& path) const;

  /// Every root and its subtree: name, active, position, scale, rotation, alpha, size,
  /// and sprite, fill, text and interactable where the node has them; children in order.
  nlohmann::json dumpTree() const;
  nlohmann::json dumpNode(const Node& node) const;
  /// A field of the node at `path` as text, for `expect`: exists, active, activeInHierarchy,
  /// x, y (local), worldx, worldy, width, height, scale ("1.2", or "1,0.5" when x and y
  /// differ), rotation, alpha, sprite, text, fill, interactable, children (count), sibling.
  /// Numbers are written with up to 3 decimals. nullopt for an unknown field, or for a
  /// missing node unless the field is "exists".
  std::optional<std::string> field(const std::string& path, const std::string& name) const;

 private:
  Engine& engine_;
  double carry_ = 0;
};

/// Draws the current frame into the PNG `file`; false (after logging why) when it could not.
/// The front end that has a renderer gives one to runScript, so the engine needs none.
using ShotHook = std::function<bool(const std::string& file)>;

/// Runs a script (format above) against `driver`, writing each dump as one JSON line to
/// `dumps`. Messages name `scriptName` and the line. Returns 0 when every line passed,
/// 1 after a failed expect, tap or shot (also a shot with no `shot` hook), 2 after an
/// unknown command or a malformed line.
int runScript(HeadlessDriver& driver, std::istream& script, std::ostream& dumps,
              const std::string& scriptName = "script", const ShotHook& shot = {});

}  // namespace engine
