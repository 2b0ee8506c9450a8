// The headless round runner behind tarnvale-sim: the real round ("GameScene" and its
// controller) on a windowless engine, its virtual clock stepped in large frames (the
// tweens and timers keep their exact order within a frame), player actions by name, the
// table as one JSON line, and a greedy player for whole-level statistics.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
class Node;
}  // namespace engine

namespace tarnvale {

class GameControl;
class Card;

namespace sim {

/// One player action of a script.
struct Action {
  enum class Kind { Tap, Draw, Undo, Wild, Add5, Wait } kind = Kind::Draw;
  int key = 0;        ///< Tap: board card key
  float seconds = 0;  ///< Wait
  std::string text;   ///< as written, for the output
};

/// Parses a script: one action per line ("tap 3", "draw", "undo", "wild", "add5",
/// "wait 1.5"; "#" starts a comment) or a JSON array of such strings or of objects
/// {"action": "tap", "key": 3} / {"action": "wait", "seconds": 1.5}.
std::optional<std::vector<Action>> parseScript(const std::string& text, std::string* error);

struct SimOptions {
  std::filesystem::path assets;
  std::optional<std::filesystem::path> dataDir;  ///< records on disk; none: in memory
  float frameSeconds = 0.25f;                    ///< virtual-clock step
};

class RoundSim {
 public:
  explicit RoundSim(SimOptions options);
  ~RoundSim();

  /// Starts a round of level `level` with random seed `seed` and plays the opening.
  /// False when the round could not be built (the reason has been logged).
  bool open(int level, uint64_t seed);
  /// Does one action and waits until the round is idle. Returns the refusal reason, or
  /// nothing when the action was accepted.
  std::optional<std::string> perform(const Action& action);
  /// The table now, as the play command prints it.
  nlohmann::json state() const;
  bool won() const;
  GameControl& game() const;

  /// Greedy play of one whole round: plays any playable card (the one that starts the
  /// longest run of face-up cards), draws otherwise, buys at most `maxAdd5` +5 uses,
  /// gives up when stuck. Returns whether the round was won.
  bool autoplay(int maxAdd5);

 private:
  void waitIdle(float maxSeconds = 120);
  void advance(float seconds);
  /// Why a tap on `target` would not reach it (something blocks it), or nothing.
  std::optional<std::string> blockedReason(engine::Node* target) const;
  bool reachable(engine::Node* target) const { return !blockedReason(target); }
  /// Dismisses a guide step that waits for a tap anywhere; true when one was.
  bool dismissGuide();
  std::optional<std::string> tapCard(Card* card);
  std::optional<std::string> pressTool(engine::Node* button, const char* name);
  Card* bestPlay() const;

  SimOptions options_;
  std::unique_ptr<engine::Engine> engine_;
  int layoutChildren_ = 0;  ///< children of the scene root once the round is laid out
};

}  // namespace sim
}  // namespace tarnvale
