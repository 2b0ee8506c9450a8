/*
 * Plays seeded random sessions against the headless game until one ends the run with a finding.
 * run() installs a log sink, then for each session jumps the clock and calls playSession(), which
 * boots a game, steps it through frame() and lets act() touch the screen at random intervals.
 * Problems from the log, the record checks and the loop itself all go through find(); the loops
 * stop by testing whether result_.finding is still empty. The bot's choices all draw from rng_, so
 * adding, removing or reordering a draw changes what an existing seed replays.
 */
#include "tools/monkey/MonkeyBot.h"

#include <fstream>
#include <iomanip>
#include <iostream>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/headless/HeadlessDriver.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/records/DataManager.h"
#include "game/records/RecordsConfig.h"
#include "tools/headless/HeadlessGame.h"
#include "tools/records/RecordsJson.h"

namespace tarnvale::monkey {
namespace {

using engine::Vec2;

// Kept outside the object so that the static place() can be read without a bot at hand. Each
// constructor overwrites it, so it describes one bot per process.
MonkeyPlace gPlace;

// Step added to now_ for each frame, so session time counts frames and not wall-clock time.
constexpr double kFrame = engine::HeadlessDriver::kFrameSeconds;

}  // namespace

const MonkeyPlace& MonkeyBot::place() { return gPlace; }

// rng_ is seeded from options_, not from the parameter, which has already been moved from; this
// relies on options_ being declared before rng_.
MonkeyBot::MonkeyBot(MonkeyOptions options)
    : options_(std::move(options)), clock_({2026, 3, 3, 12, 0, 0, 0}), rng_(options_.seed) {
  gPlace = {options_.seed, 0, 0};
}

// The game goes first, so lines it logs while closing still reach a live sink. The sink captures
// this and must be removed before the members it writes to are gone.
MonkeyBot::~MonkeyBot() {
  game_.reset();
  engine::Log::setSink({});
}

// Keeps the first finding and ignores later ones, which may just follow from it. With seed 7,
// session 2, tap 31 and now_ at 12.9, the text starts "seed 7 session 2 tap 31 (t=12 s): ", the
// seconds being truncated.
void MonkeyBot::find(const std::string& what) {
  if (!result_.finding.empty()) return;
  result_.finding = "seed " + std::to_string(gPlace.seed) + " session " + std::to_string(gPlace.session) + " tap " +
                    std::to_string(gPlace.tap) + " (t=" + std::to_string(static_cast<int>(now_)) + " s): " + what;
}

bool MonkeyBot::writeRichSave() {
  // A player well into the game, with something of everything to spend: written as the
  // save inspector writes a save from its JSON.
  const Json rich = {{"class", "GameData"}, {"curlevel", 40},   {"coin", 25000},   {"stars", 15},
                     {"life", 5},           {"tool_back", 6},   {"tool_wild", 6},  {"tool_add5", 6},
                     {"freeUndo", true},    {"freeWild", true}, {"freeAdd5", true}};
  // The converter rejects unknown member names, so a record member renamed without changing this
  // list ends the run here as a finding.
  RecordsBytes bytes = saveFileFromJson(rich);
  if (!bytes.bytes) {
    find("the rich save cannot be made: " + bytes.problem);
    return false;
  }
  std::ofstream out(options_.dataDir / std::string(kGameDataFile), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.bytes->data()), static_cast<std::streamsize>(bytes.bytes->size()));
  // One check covers both steps: a failed open leaves the stream in a failed state and the write
  // then does nothing.
  if (!out) {
    find("the rich save cannot be written in " + options_.dataDir.string());
    return false;
  }
  return true;
}

namespace {
// "+5min": built by appending (GCC 12 at -O2 warns falsely on a literal + std::string here).
std::string jump(char sign, int amount, const char* unit) {
  std::string out(1, sign);
  out += std::to_string(amount);
  out += unit;
  return out;
}
}  // namespace

// Draws 0 to 19: 7 in 20 give 1 to 59 minutes, 6 in 20 give 1 to 23 hours, 5 in 20 give 1 to 3
// days and 2 in 20 go back a day. Each jump starts from the clock's current time, so jumps add up
// over the sessions.
std::string MonkeyBot::jumpClock() {
  // Between sessions the player is away for a while; now and then the device's clock is
  // set a day back.
  const int kind = static_cast<int>(rng_() % 20);
  constexpr int64_t kMinute = 60 * engine::kTicksPerSecond;
  if (kind < 7) {
    const int minutes = 1 + static_cast<int>(rng_() % 59);
    clock_.setTicks(clock_.nowTicks() + minutes * kMinute);
    return jump('+', minutes, "min");
  }
  if (kind < 13) {
    const int hours = 1 + static_cast<int>(rng_() % 23);
    clock_.setTicks(clock_.nowTicks() + hours * 60 * kMinute);
    return jump('+', hours, "h");
  }
  if (kind < 18) {
    const int days = 1 + static_cast<int>(rng_() % 3);
    clock_.setTicks(clock_.nowTicks() + days * engine::kTicksPerDay);
    return jump('+', days, "d");
  }
  clock_.setTicks(clock_.nowTicks() - engine::kTicksPerDay);
  return "-1d";
}

Vec2 MonkeyBot::randomPoint() {
  std::uniform_real_distribution<float> x(-headless::kCanvasHalfW, headless::kCanvasHalfW);
  std::uniform_real_distribution<float> y(-headless::kCanvasHalfH, headless::kCanvasHalfH);
  // Braces evaluate left to right, so x is drawn before y; function-call arguments would not
  // promise that order.
  return {x(rng_), y(rng_)};
}

void MonkeyBot::checkRecords() {
  const GameData& data = DataManager::GetGameData();
  if (data.coin < 0) find("coins went below 0: " + std::to_string(data.coin));
  if (data.life < 0) find("lives went below 0: " + std::to_string(data.life));
  if (data.stars < 0) find("stars went below 0: " + std::to_string(data.stars));
  // highestLevel_ outlives the session, so a level lost across a relaunch is caught too: after 41
  // has been seen, reading back 40 is a finding. The rich save's 40 raises it from 0 on the first
  // check.
  if (data.curlevel < highestLevel_)
    find("the level went back from " + std::to_string(highestLevel_) + " to " + std::to_string(data.curlevel));
  if (data.curlevel > highestLevel_) highestLevel_ = data.curlevel;
}

// Time advances before the check, so a finding's time includes the frame that caused it.
void MonkeyBot::frame() {
  game_->frame();
  now_ += kFrame;
  checkRecords();
}

void MonkeyBot::drag(Vec2 from, Vec2 to, float seconds, SessionReport& report) {
  ++gPlace.tap;
  ++report.drags;
  if (options_.verbose)
    std::cerr << "[" << std::fixed << std::setprecision(2) << now_ << "] monkey: drag " << from.x << "," << from.y
              << " -> " << to.x << "," << to.y << "\n";
  engine::Input& input = game_->engine().input();
  input.pointerDown(from);
  // At least one step, so even a very short drag moves and runs a frame, and the division below
  // never has a zero divisor. Four steps give f = 0.25, 0.5, 0.75 and 1, ending at the target.
  const int steps = std::max(1, static_cast<int>(seconds / kFrame));
  for (int i = 1; i <= steps && result_.finding.empty(); ++i) {
    const float f = static_cast<float>(i) / static_cast<float>(steps);
    input.pointerMove({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
    frame();
  }
  input.pointerUp(to);
}

void MonkeyBot::act(SessionReport& report) {
  const std::vector<headless::Target> targets = game_->reachableTappables();
  // A playing video counts as activity, since the screen may offer nothing to tap until it ends.
  if (!targets.empty() || game_->videoPlaying()) lastTappable_ = now_;
  const int roll = static_cast<int>(rng_() % 100);
  // Half the rolls tap a reachable node. With no targets these rolls fall through to the next
  // branch, making a random-point tap 75 in 100 instead of 25. Drags take 15 and the last 10 do
  // nothing.
  if (roll < 50 && !targets.empty()) {
    const headless::Target& t = targets[rng_() % targets.size()];
    ++gPlace.tap;
    ++report.taps;
    if (options_.verbose)
      std::cerr << "[" << std::fixed << std::setprecision(2) << now_ << "] monkey: tap \"" << t.node->path() << "\"\n";
    game_->engine().input().tap(t.point);
  } else if (roll < 75) {
    const Vec2 p = randomPoint();
    ++gPlace.tap;
    ++report.taps;
    if (options_.verbose)
      std::cerr << "[" << std::fixed << std::setprecision(2) << now_ << "] monkey: tap at " << p.x << "," << p.y
                << "\n";
    game_->engine().input().tap(p);
  } else if (roll < 90) {
    // From a node (a page, a list) or anywhere, to anywhere.
    const Vec2 from = !targets.empty() && rng_() % 2 ? targets[rng_() % targets.size()].point : randomPoint();
    // Gives 0.05 to 0.54 s. drag() runs frames itself, so game time passes inside act().
    const float seconds = 0.05f + static_cast<float>(rng_() % 50) / 100.0f;
    drag(from, randomPoint(), seconds, report);
  }
  // else: the player looks at the screen a moment longer.
}

void MonkeyBot::playSession(SessionReport& report) {
  headless::HeadlessGame::prepareRecords(options_.dataDir, clock_);
  // The session number shifts the game's own seed: seed 7 gives 8 in session 1 and 9 in session 2.
  game_ = std::make_unique<headless::HeadlessGame>(options_.assets, options_.dataDir, options_.seed + gPlace.session,
                                                   clock_);
  if (!game_->booted()) {
    find("the data folder: " + game_->lockProblem());
    return;
  }
  now_ = 0;
  lastTappable_ = 0;
  nextThink_ = 0;
  checkRecords();  // what the relaunch read back from the folder
  while (now_ < options_.seconds && result_.finding.empty()) {
    frame();
    if (game_->quitAsked()) {
      report.quit = true;
      break;
    }
    if (now_ < nextThink_) continue;
    // The next action comes 0.05 to 0.49 s later; frames in between only run the game and its
    // checks.
    nextThink_ = now_ + 0.05 + static_cast<double>(rng_() % 45) / 100.0;
    act(report);
    // Tested after act(), which has just refreshed lastTappable_ if anything was reachable.
    if (now_ - lastTappable_ > options_.stuckSeconds)
      find("nothing to tap for " + std::to_string(static_cast<int>(options_.stuckSeconds)) + " s of game time; " +
           game_->describeScreen());
  }
  report.seconds = now_;
  const GameData& data = DataManager::GetGameData();
  report.level = data.curlevel;
  report.coins = data.coin;
  report.lives = data.life;
  report.stars = data.stars;
  // Closes this game before the next session builds one; assigning over a live pointer would
  // construct the new game while the old one still held the same data folder.
  game_.reset();
}

MonkeyResult MonkeyBot::run(const std::function<void(const SessionReport&)>& onSession) {
  // Errors are findings; warnings are counted (random taps earn some, e.g. a page asked for
  // twice); info lines stay out of the output.
  engine::Log::setQuiet(true);
  if (options_.verbose) engine::Log::setMinLevel(engine::LogLevel::Debug);
  // The sink can set a finding in the middle of a frame; the loops notice it at their next test.
  engine::Log::setSink([this](engine::LogLevel level, std::string_view line) {
    if (options_.verbose) std::cerr << "[" << std::fixed << std::setprecision(2) << now_ << "] " << line << "\n";
    if (level == engine::LogLevel::Warn) ++result_.warnings;
    if (level >= engine::LogLevel::Error) find("error in the log: " + std::string(line));
  });
  if (options_.rich && !writeRichSave()) return result_;
  for (int s = 1; s <= options_.sessions && result_.finding.empty(); ++s) {
    gPlace.session = s;
    SessionReport report;
    report.session = s;
    // The first session draws nothing from rng_ and keeps the constructor's start time.
    report.clockJump = s == 1 ? "start" : jumpClock();
    playSession(report);
    result_.taps += report.taps;
    result_.drags += report.drags;
    ++result_.sessions;
    if (onSession) onSession(report);
  }
  return result_;
}

}  // namespace tarnvale::monkey
