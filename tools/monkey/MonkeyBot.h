// The monkey behind tarnvale-monkey: random taps and drags, from a seed, at random canvas
// points and on random nodes a tap can reach, through whole sessions of the game booted
// headless. Each session is a relaunch on the same data folder, with the local clock
// jumped between them (minutes, hours, days forward, now and then a day back). After every
// frame the records are checked (no negative coins, lives or stars, the level never going
// back); any error in the log, and a screen with nothing to tap for too long, is a finding.
// Depends on the headless game of tools/headless, the game's records and the save JSON.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "engine/core/LocalClock.h"
#include "engine/core/Math.h"

namespace tarnvale::headless {
class HeadlessGame;
}

namespace tarnvale::monkey {

struct MonkeyOptions {
  uint64_t seed = 1;
  int sessions = 3;
  float seconds = 60;  ///< game time per session
  /// Start from a save of a player well into the game, with coins, lives, tools and stars.
  bool rich = false;
  std::filesystem::path assets;
  std::filesystem::path dataDir;  ///< the records live here (must exist)
  /// Game time with nothing a tap could reach before the screen counts as stuck.
  float stuckSeconds = 20;
  bool verbose = false;
};

/// Where the run is, for the finding's report (also read by the sanitizers' last words).
struct MonkeyPlace {
  uint64_t seed = 0;
  int session = 0;
  long long tap = 0;  ///< taps and drags of the whole run so far
};

struct SessionReport {
  int session = 0;
  std::string clockJump;  ///< how the clock moved before this launch ("start" for the first)
  long long taps = 0, drags = 0;
  double seconds = 0;
  int level = 0, coins = 0, lives = 0, stars = 0;  ///< the records at its end
  bool quit = false;                               ///< the player quit the game from its settings
};

struct MonkeyResult {
  long long taps = 0, drags = 0;
  int sessions = 0;
  int warnings = 0;     ///< warning lines in the log (not findings: random taps earn some)
  std::string finding;  ///< the first finding, with seed, session and tap; empty when clean
};

class MonkeyBot {
 public:
  explicit MonkeyBot(MonkeyOptions options);
  ~MonkeyBot();
  MonkeyBot(const MonkeyBot&) = delete;
  MonkeyBot& operator=(const MonkeyBot&) = delete;

  /// Writes the rich save when asked, then plays every session; stops at the first finding.
  MonkeyResult run(const std::function<void(const SessionReport&)>& onSession);

  /// The place of the run going on in this process (for a sanitizer's report).
  static const MonkeyPlace& place();

 private:
  bool writeRichSave();
  std::string jumpClock();
  void playSession(SessionReport& report);
  void frame();
  void act(SessionReport& report);
  void drag(engine::Vec2 from, engine::Vec2 to, float seconds, SessionReport& report);
  engine::Vec2 randomPoint();
  void checkRecords();
  void find(const std::string& what);

  MonkeyOptions options_;
  engine::ManualLocalClock clock_;
  std::mt19937_64 rng_;
  std::unique_ptr<headless::HeadlessGame> game_;
  MonkeyResult result_;
  double now_ = 0;           ///< game time in this session
  double lastTappable_ = 0;  ///< when something could last be tapped
  double nextThink_ = 0;
  int highestLevel_ = 0;  ///< the highest level seen, over all sessions
};

}  // namespace tarnvale::monkey
