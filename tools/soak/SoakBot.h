// The soak player behind tarnvale-soak: the whole game booted headless as the front end
// boots it (start screen, home screen, round, result windows, the map's after-win
// sequence), played level after level by a patient player who only taps what is on screen
// and reachable. It watches for what a player would run into: a screen where nothing can
// be tapped, a tap that does nothing, a home guide step with nothing to tap or whose tap
// does not move it on, warnings and errors in the log, nodes or tweens piling up from
// round to round, and records that go backwards or move without a win.
// Depends on the engine, the headless game of tools/headless and the game.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/LocalClock.h"
#include "engine/core/Math.h"
#include "engine/scene/Node.h"
#include "tools/headless/HeadlessGame.h"

namespace tarnvale {
class GameControl;
class Card;

namespace soak {

struct SoakOptions {
  int firstLevel = 1;
  int lastLevel = 12;
  uint64_t seed = 1;
  std::filesystem::path assets;
  std::filesystem::path dataDir;  ///< the records live here (must exist)
  /// Game time with nothing a player could tap before the screen counts as stuck.
  float stuckSeconds = 20;
  /// Game time one level may take, every retry included.
  float levelSeconds = 1800;
  /// Rounds of one level the player plays before the run stops.
  int maxRounds = 20;
  /// Every tap and every log line to stderr, as it happens.
  bool verbose = false;
};

/// One finished level as the tool prints it.
struct LevelReport {
  int level = 0;
  bool won = false;
  int rounds = 0;      ///< rounds started for it (given-up ones included)
  double seconds = 0;  ///< game time from its first round to the home screen after it
  size_t nodes = 0;    ///< live nodes on the settled home screen afterwards
  size_t tweens = 0;   ///< running tweens there
  int freeVideos = 0;  ///< free-coin videos watched to pay for its rounds
  int coins = 0;       ///< coins left on the settled home screen afterwards
};

class SoakBot {
 public:
  explicit SoakBot(SoakOptions options);
  ~SoakBot();
  SoakBot(const SoakBot&) = delete;
  SoakBot& operator=(const SoakBot&) = delete;

  /// Boots the game and plays every level of the range; `onLevel` hears each finished
  /// one. Stops at the first fault. Returns the faults found (empty: a clean run).
  std::vector<std::string> run(const std::function<void(const LevelReport&)>& onLevel);

 private:
  using Target = headless::Target;

  void boot();
  void frame();
  void fault(std::string what);
  bool failed() const { return !faults_.empty(); }

  static const Target* named(const std::vector<Target>& buttons, const std::string& name);

  /// One decision of the player; false when nothing could be done right now.
  bool act();
  bool actStart(const std::vector<Target>& buttons);
  bool actHome(const std::vector<Target>& buttons);
  /// The missions window in front: waits for its rows, sometimes pays for a change.
  bool actMissions(const std::vector<Target>& buttons);
  /// The day's mission counters stay in range and only rise within a day.
  void checkMissions();
  bool actRound(const std::vector<Target>& buttons);
  /// The button that closes or answers the window in front, else false.
  bool answerWindow(const std::vector<Target>& buttons);
  /// A rewarded video on screen: watched to its end, then closed. False when none plays.
  bool watchVideo(const std::vector<Target>& buttons);
  /// With no life and too few coins for the round: the shop's free-coin video.
  bool earnRoundPrice(const std::vector<Target>& buttons);
  bool playCard(GameControl& g);
  void tap(const Target& t, const std::string& what);

  /// Checks that hold every frame: the records.
  void checkRecords();
  /// The home guide never traps the player: a step on screen leaves one thing to tap, and
  /// tapping it moves the guide on.
  void checkGuide();
  /// The home guide's overlay on screen, or null.
  engine::Node* guideOverlay() const;
  void checkNodes(const LevelReport& report);

  SoakOptions options_;
  engine::ManualLocalClock clock_;
  std::unique_ptr<headless::HeadlessGame> game_;
  std::mt19937_64 rng_;
  std::vector<std::string> faults_;

  double now_ = 0;           ///< game time since the boot
  double lastAction_ = 0;    ///< when the player last found something to do
  double nextThink_ = 0;     ///< the player looks at the screen again then
  std::string lastTapKey_;   ///< what was tapped last and how the screen looked
  int sameTaps_ = 0;         ///< taps in a row on the same thing with no change
  double firstSameTap_ = 0;  ///< when the first of them was
  double lastTapAt_ = -1;
  bool waiting_ = false;                     ///< the round is busy with a move: the player waits
  engine::NodeHandle lastCard_;              ///< the board card tapped last
  std::vector<engine::NodeHandle> refused_;  ///< board cards the table said no to
  std::string refusedTable_;                 ///< the table as it was then
  // The round the player is in.
  bool givingUp_ = false;
  int add5Bought_ = 0;
  int toolUses_ = 0;       ///< undo and wild taps this round
  bool explored_ = false;  ///< a home feature has been looked at on this visit
  int add5Budget_ = 0;
  bool roundSeen_ = false;  ///< the current round scene has been counted
  bool wonSinceLevelChange_ = false;
  bool chestTapped_ = false;
  // The missions: the level whose visit is done, and what the day's counters were.
  int missionsLevel_ = 0;
  bool changedMission_ = false;
  int missionDay_ = -1;
  int seenPackets_ = 0;
  int seenCompleted_ = 0;

 public:
  /// What the run did with the missions, for the tool's summary.
  int missionVisits_ = 0;
  int missionChanges_ = 0;
  int missionDays_ = 0;

 private:
  /// The full star chest was opened since the level began: its 20 stars are gone by right.
  bool chestOpened_ = false;
  double roundBusySince_ = -1;
  // The home guide: since when its step has shown with nothing to tap, and the tap made
  // on a step that has yet to move it on.
  double guideUntappableSince_ = -1;
  engine::NodeHandle guideTapped_;
  int guideTappedStep_ = 0;
  double guideTappedAt_ = 0;
  std::string guideTapWhat_;

 public:
  /// Home guide steps shown to the player (by level and step), for the tool's summary.
  std::set<int> guideStepsSeen_;

 private:
  // Records as last seen.
  int seenLevel_ = 0;
  int seenStars_ = 0;
  // The level being played and the ones done.
  std::optional<LevelReport> current_;
  double levelStart_ = 0;
  int levelStartStars_ = 0;
  std::vector<LevelReport> finished_;
  // Node counts on the settled home screen, one per finished level.
  std::vector<size_t> homeNodes_;
};

}  // namespace soak
}  // namespace tarnvale
