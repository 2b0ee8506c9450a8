#include "tools/soak/SoakBot.h"

#include "tools/headless/HeadlessGame.h"

#include <algorithm>
#include <array>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/headless/HeadlessDriver.h"
#include "engine/input/Input.h"
#include "engine/platform/HeadlessAudioDevice.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputBlocker.h"
#include "game/garden/HarvestRules.h"
#include "game/map/MainScene.h"
#include "game/missions/MissionRules.h"
#include "game/missions/TaskManager.h"
#include "game/missions/TaskPage.h"
#include "game/records/DataManager.h"
#include "game/records/RecordsContext.h"
#include "game/records/TimeManger.h"
#include "game/table/Card.h"
#include "game/table/CardKinds.h"
#include "game/table/ConstValue.h"
#include "game/table/GameConfig.h"
#include "game/table/GameControl.h"
#include "game/table/GreedyPlay.h"
#include "game/tutorial/MainGrade.h"
#include "services/LocalAdScreen.h"
#include "shell/GameBoot.h"
#include "shell/GameGlobals.h"
#include "uikit/SoundBank.h"

namespace tarnvale::soak {
namespace {

using engine::Node;
using engine::Vec2;

constexpr float kThinkSeconds = 0.3f;  // a player looks, then taps
constexpr int kDeadTaps = 6;           // taps in a row that change nothing,
constexpr float kDeadTapSeconds = 8;   // over at least this long
constexpr float kRetapSeconds = 1;     // the same tap on an unchanged screen waits this long
// A guide step may take this long to bring its button up (the missions button rises a
// second after its step shows) and to move on after the tap (a window pops in first).
constexpr float kGuideGraceSeconds = 2.5f;

// Buttons that start a video, open the store page or show an ad: never tapped.
bool isVideo(const std::string& name) {
  return name == "adBtn" || name == "adsBtn" || name == "videoBtn" || name == "videoBtn2" || name == "adbox" ||
         name == "playBtn" || name == "goodBtn";
}

// Buttons the player also leaves alone when nothing better is on screen: the sound
// switches, the tools and the corner (used on purpose only), and the home screen's own
// buttons, which open windows rather than move the game on.
constexpr std::array<const char*, 16> kLeaveAlone = {
    "musiceBtn", "soundBtn", "setBtn",       "quitBtn",    "undoBtn", "wildBtn",   "add5Btn", "loginBtn",
    "titleBtn",  "startBtn", "starCheckBtn", "harvestBtn", "taskBtn", "streakBtn", "packBtn", "lifeBtn"};

bool leftAlone(const std::string& name) {
  return isVideo(name) || std::find(kLeaveAlone.begin(), kLeaveAlone.end(), name) != kLeaveAlone.end();
}

}  // namespace

SoakBot::SoakBot(SoakOptions options)
    : options_(std::move(options)), clock_({2026, 3, 3, 12, 0, 0, 0}), rng_(options_.seed) {}

SoakBot::~SoakBot() {
  game_.reset();
  engine::Log::setSink({});
}

void SoakBot::fault(std::string what) {
  if (faults_.size() < 20) faults_.push_back(std::move(what));
}

void SoakBot::boot() {
  // Warnings and errors are what the soak looks for; info lines stay out of the output.
  engine::Log::setQuiet(true);
  if (options_.verbose) engine::Log::setMinLevel(engine::LogLevel::Debug);
  engine::Log::setSink([this](engine::LogLevel level, std::string_view line) {
    if (options_.verbose) std::cerr << "[" << std::fixed << std::setprecision(2) << now_ << "] " << line << "\n";
    if (level >= engine::LogLevel::Warn)
      fault("log at t=" + std::to_string(static_cast<int>(now_)) + " s: " + std::string(line));
  });
  headless::HeadlessGame::prepareRecords(options_.dataDir, clock_);
  // A new player: nothing but what the game pays (the first level's gift, the free-coin
  // video, the win screens and the map). A later first level is only where the run starts.
  GameData& data = DataManager::GetGameData();
  if (options_.firstLevel != 1) {
    data.curlevel = options_.firstLevel;
    DataManager::SetGameData();
  }
  seenLevel_ = data.curlevel;
  seenStars_ = data.stars;
  game_ = std::make_unique<headless::HeadlessGame>(options_.assets, options_.dataDir, options_.seed, clock_);
  if (!game_->booted()) {
    fault("the data folder: " + game_->lockProblem());
    return;
  }
  frame();
}

void SoakBot::frame() {
  game_->frame();
  now_ += engine::HeadlessDriver::kFrameSeconds;
  checkRecords();
  checkGuide();
}

Node* SoakBot::guideOverlay() const {
  if (game_->engine().scenes().current() != "MainScene") return nullptr;
  const MainScene* m = ConstValue::main.get();
  const auto* guide = m ? dynamic_cast<const MainGrade*>(m->mainGrade.get()) : nullptr;
  GradeCtrl* tip = guide ? guide->gradeTip.get() : nullptr;
  Node* overlay = tip ? &tip->node() : nullptr;
  return overlay && overlay->activeInHierarchy() && !overlay->destroyPending() ? overlay : nullptr;
}

void SoakBot::checkGuide() {
  Node* overlay = guideOverlay();
  const MainScene* m = ConstValue::main.get();
  if (!overlay) {
    guideTappedAt_ = 0;
    guideUntappableSince_ = -1;
    guideTapped_ = {};
    return;
  }
  const auto& guide = static_cast<const MainGrade&>(*m->mainGrade);
  guideStepsSeen_.insert(guide.curLevel * 100 + guide.gradeStep);
  // What the step asks for: its button, or (a step ended by a tap anywhere) the overlay.
  Node* target = guide.target();
  if (!target) {
    Node* panel = overlay->childNamed("panel");
    auto* button = panel ? panel->getComponent<engine::Button>() : nullptr;
    target = button && button->interactable() ? panel : nullptr;
  }
  const bool tappable = target && target->activeInHierarchy() && game_->reachPoint(target).has_value();
  if (tappable) {
    guideUntappableSince_ = -1;
  } else if (guideUntappableSince_ < 0) {
    guideUntappableSince_ = now_;
  } else if (now_ - guideUntappableSince_ > kGuideGraceSeconds) {
    fault("the home guide's step " + std::to_string(guide.gradeStep) + " on level " + std::to_string(guide.curLevel) +
          " shows with nothing to tap" + (target ? " (its \"" + target->path() + "\" cannot be reached)" : "") + "; " +
          game_->describeScreen());
    guideUntappableSince_ = now_;  // once per stretch
  }
  if (guideTapped_.get() && now_ - guideTappedAt_ > kGuideGraceSeconds) {
    if (guideTapped_.get() == overlay && guide.gradeStep == guideTappedStep_)
      fault("tapping " + guideTapWhat_ + " on the home guide's step " + std::to_string(guideTappedStep_) +
            " on level " + std::to_string(guide.curLevel) + " does not move it on");
    guideTapped_ = {};
    guideTappedAt_ = 0;
  }
}

const SoakBot::Target* SoakBot::named(const std::vector<Target>& buttons, const std::string& name) {
  for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)  // the frontmost first
    if (it->node->name() == name) return &*it;
  return nullptr;
}

void SoakBot::tap(const Target& t, const std::string& what) {
  // The same tap on an unchanged screen, again and again, means the tap does nothing.
  std::ostringstream key;
  key << game_->engine().scenes().current() << '|' << t.node->path() << '|' << game_->engine().world().nodeCount()
      << '|' << DataManager::GetGameData().coin << '|' << DataManager::GetGameData().curlevel;
  if (GameControl* g = ConstValue::gameControl.get())
    key << '|' << g->drawCards.size() << '|' << g->undoCards.size() << '|' << g->totalMatchNum;
  if (key.str() == lastTapKey_) {
    // A patient player gives a window's button time to act before pressing it again.
    if (now_ - lastTapAt_ < kRetapSeconds) return;
    if (++sameTaps_ >= kDeadTaps && now_ - firstSameTap_ >= kDeadTapSeconds)
      fault("tapping " + what + " (\"" + t.node->path() + "\") " + std::to_string(sameTaps_) +
            " times changes nothing; " + game_->describeScreen());
  } else {
    sameTaps_ = 1;
    firstSameTap_ = now_;
    lastTapKey_ = key.str();
  }
  lastTapAt_ = now_;
  if (Node* overlay = guideOverlay(); overlay && !guideTapped_.get()) {
    guideTapped_ = overlay->handle();
    guideTappedStep_ = ConstValue::main.get()->mainGrade->gradeStep;
    guideTappedAt_ = now_;
    guideTapWhat_ = what + " (\"" + t.node->path() + "\")";
  }
  if (options_.verbose)
    std::cerr << "[" << std::fixed << std::setprecision(2) << now_ << "] soak: tap " << what << " at \""
              << t.node->path() << "\"\n";
  game_->driver().tap(t.point);
  lastAction_ = now_;
}

bool SoakBot::answerWindow(const std::vector<Target>& buttons) {
  // Giving up, the quit windows are answered with their "go on quitting" button; otherwise
  // a window in front is closed, or its one way on taken.
  static const std::array<const char*, 3> kGivingUp = {"continueBtn", "claimBtn", "closeBtn"};
  static const std::array<const char*, 3> kPlaying = {"closeBtn", "claimBtn", "continueBtn"};
  for (const char* name : givingUp_ ? kGivingUp : kPlaying)
    if (const Target* t = named(buttons, name)) {
      tap(*t, name);
      return true;
    }
  return false;
}

bool SoakBot::playCard(GameControl& g) {
  // A card the table refused with its "no" sound (a chain it will not break now) is left
  // alone until the table changes, as a player would.
  const std::string table = std::to_string(g.drawCards.size()) + "|" + std::to_string(g.undoCards.size()) + "|" +
                            std::to_string(g.totalMatchNum) + "|" + std::to_string(g.gameCards.size());
  if (table != refusedTable_) {
    refused_.clear();
    refusedTable_ = table;
  }
  if (Node* last = lastCard_.get()) {
    for (const auto& play : game_->audio().history())
      if (play.clip.find("nopick") != std::string::npos) refused_.push_back(last->handle());
  }
  lastCard_ = {};
  game_->audio().clearHistory();
  auto isRefused = [&](const Node* n) {
    return std::any_of(refused_.begin(), refused_.end(), [n](const engine::NodeHandle& h) { return h.get() == n; });
  };
  std::vector<Card*> playable;
  for (const auto& ref : g.gameCards)
    if (Card* c = ref.get(); c && c->m_direction == 1 && c->canClick && c->aboveCardLists.empty() && !c->m_jumping &&
                             g.checkPickCard(c) && !isRefused(&c->node()))
      playable.push_back(c);
  // Some variety in which fitting card goes first, from the run's seed; then the cards that
  // start the longest run of plays go first, as a player who looks a few cards ahead.
  if (!playable.empty())
    std::rotate(playable.begin(), playable.begin() + static_cast<long>(rng_() % playable.size()), playable.end());
  if (const Card* waste = g.curCard.get(); waste && playable.size() > 1) {
    std::vector<CardFace> open;
    std::vector<char> tappable;
    for (const auto& ref : g.gameCards)
      if (Card* c = ref.get(); c && c->m_direction == 1 && c->aboveCardLists.empty() && !c->m_jumping) {
        open.push_back(c->face());
        tappable.push_back(c->canClick ? 1 : 0);
      }
    GreedyScratch scratch;
    const std::vector<int>& runs = greedyRuns(
        open, tappable, waste->face(),
        chainBreakAllowed(static_cast<int>(g.undoCards.size()), static_cast<int>(g.drawCards.size())), scratch);
    auto runOf = [&](const Card* card) {
      size_t k = 0;
      for (const auto& ref : g.gameCards)
        if (Card* c = ref.get(); c && c->m_direction == 1 && c->aboveCardLists.empty() && !c->m_jumping) {
          if (c == card) return runs[k];
          ++k;
        }
      return 0;
    };
    std::stable_sort(playable.begin(), playable.end(),
                     [&](const Card* a, const Card* b) { return runOf(a) > runOf(b); });
  }
  for (Card* c : playable)
    if (auto p = game_->reachPoint(&c->node())) {
      lastCard_ = c->node().handle();
      tap({&c->node(), *p}, "a board card");
      return true;
    }
  if (!g.drawCards.empty())
    if (Card* top = g.drawCards.back().get(); top && top->canClick)
      if (auto p = game_->reachPoint(&top->node())) {
        tap({&top->node(), *p}, "the stock");
        return true;
      }
  return false;
}

bool SoakBot::actStart(const std::vector<Target>& buttons) {
  if (const Target* t = named(buttons, "playBtn")) {
    tap(*t, "play");
    return true;
  }
  return false;
}

bool SoakBot::watchVideo(const std::vector<Target>& buttons) {
  Node* video = game_->engine().world().find("Canvas/adVideo");
  if (!video || video->destroyPending()) return false;
  if (auto* ad = video->getComponent<LocalAdScreen>(); ad && ad->secondsLeft() > 0) {
    // The player watches; that is not being stuck.
    waiting_ = true;
    lastAction_ = now_;
    return true;
  }
  for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
    if (it->node->name() == "closeBtn" && video->isAncestorOf(it->node)) {
      tap(*it, "the watched video's close");
      return true;
    }
  return false;
}

/// Coins a stuck player keeps beside the round's price, for the +5 cards of the next try.
constexpr int kStuckReserve = 6000;

bool SoakBot::earnRoundPrice(const std::vector<Target>& buttons) {
  const GameData& data = DataManager::GetGameData();
  // A player stuck on a level (two rounds lost) first earns a reserve for +5 cards.
  const int reserve = current_ && current_->rounds >= 2 ? kStuckReserve : 0;
  const int price = data.life > 0 ? 0 : GameConfig::getCostByLv(data.curlevel);
  if (data.coin >= price + reserve) {
    // Paid up: back from the shop to the map's page.
    if (!named(buttons, "startBtn"))
      if (const Target* t = named(buttons, "normal1")) {
        tap(*t, "the map's page");
        return true;
      }
    return false;
  }
  for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
    if (it->node->name() == "videoBtn" && it->node->parent() && it->node->parent()->name() == "freeCoin") {
      if (current_) ++current_->freeVideos;
      tap(*it, "the shop's free-coin video");
      return true;
    }
  if (const Target* t = named(buttons, "normal0")) {
    tap(*t, "the shop's page");
    return true;
  }
  return false;
}

bool SoakBot::actMissions(const std::vector<Target>& buttons) {
  Node* window = game_->driver().find("MainScene/page4");
  TaskPage* page = window && !window->destroyPending() ? window->getComponent<TaskPage>() : nullptr;
  if (!page) return false;
  if (page->busy()) {
    waiting_ = true;  // a completion, a pack or a new set plays: nothing to tap until it ends
    return false;
  }
  // Now and then the player pays to change a mission they do not like, when the coins
  // leave enough for the next round.
  const GameData& data = DataManager::GetGameData();
  const int price = changeCost(TimeManger::GetTimeInfo().changeCount);
  if (!changedMission_ && data.coin >= price + 2 * GameConfig::getCostByLv(data.curlevel) && rng_() % 3 == 0) {
    changedMission_ = true;
    const std::string row = "miss" + std::to_string(1 + rng_() % 3);
    for (const Target& t : buttons)
      if (t.node->name() == "btn" && t.node->parent() && t.node->parent()->name() == row) {
        const int before = data.coin;
        tap(t, "change mission " + row);
        if (DataManager::GetGameData().coin != before - price)
          fault("a mission change took " + std::to_string(before - DataManager::GetGameData().coin) + " coins, not " +
                std::to_string(price));
        ++missionChanges_;
        return true;
      }
  }
  return false;  // the window is answered (closed) as any other
}

void SoakBot::checkMissions() {
  const TimeInfo& info = TimeManger::GetTimeInfo();
  if (info.packetLv < 0 || info.packetLv > kPacksPerDay)
    fault("the day's sticker packs stand at " + std::to_string(info.packetLv));
  if (info.completeMissionNum < 0)
    fault("the day's completed missions stand at " + std::to_string(info.completeMissionNum));
  if (info.changeCount < 0 || info.changeCount > kChangesCounted)
    fault("the day's paid changes stand at " + std::to_string(info.changeCount));
  if (info.packetLv > seenPackets_ && info.taskDay == missionDay_ && info.packetLv != seenPackets_ + 1)
    fault("the sticker packs jumped from " + std::to_string(seenPackets_) + " to " + std::to_string(info.packetLv));
  if (info.taskDay == missionDay_ && info.completeMissionNum < seenCompleted_)
    fault("the day's completed missions went back from " + std::to_string(seenCompleted_) + " to " +
          std::to_string(info.completeMissionNum));
  if (info.taskDay != missionDay_) ++missionDays_;
  missionDay_ = info.taskDay;
  seenPackets_ = info.packetLv;
  seenCompleted_ = info.completeMissionNum;
  const auto& held = TaskManager::curTaskLists;
  if (!held.empty() && held.size() != 3) fault("the player holds " + std::to_string(held.size()) + " missions");
  for (const Task& t : held)
    if (t.id < 1 || t.id > 13 || t.id == 6 || t.targetNum <= 0)
      fault("a held mission of kind " + std::to_string(t.id) + " cannot be right");
}

bool SoakBot::actHome(const std::vector<Target>& buttons) {
  if (watchVideo(buttons)) return true;
  if (actMissions(buttons)) return true;
  if (waiting_) return false;
  // A grown garden is collected: in its window first, else through the home button.
  if (const Target* t = named(buttons, "collectBtn")) {
    tap(*t, "collect the garden");
    return true;
  }
  if (answerWindow(buttons)) return true;
  if (currentHarvest().ready)
    if (const Target* t = named(buttons, "harvestBtn")) {
      tap(*t, "the grown garden");
      return true;
    }
  const GameData& data = DataManager::GetGameData();
  if (data.stars < 20) chestTapped_ = false;
  if (data.stars >= 20 && !chestTapped_)
    if (const Target* t = named(buttons, "starCheckBtn")) {
      chestTapped_ = true;
      chestOpened_ = true;
      tap(*t, "the full star chest");
      return true;
    }
  if (earnRoundPrice(buttons)) return true;
  if (data.curlevel >= kMissionLevel && missionsLevel_ != data.curlevel)
    if (const Target* t = named(buttons, "taskBtn")) {
      missionsLevel_ = data.curlevel;
      changedMission_ = false;
      ++missionVisits_;
      tap(*t, "the missions");
      return true;
    }
  if (const Target* t = named(buttons, "startBtn")) {
    // Now and then the player looks at one of the home screen's features first.
    if (!explored_) {
      explored_ = true;
      static const std::array<const char*, 6> kFeatures = {"harvestBtn", "taskBtn", "streakBtn",
                                                           "packBtn",    "lifeBtn", "starCheckBtn"};
      if (rng_() % 3 == 0)
        if (const Target* f = named(buttons, kFeatures[rng_() % kFeatures.size()])) {
          tap(*f, f->node->name());
          return true;
        }
    }
    if (current_ && data.curlevel > current_->level) {
      // The level is done and the home screen has settled: this is where it is measured.
      current_->seconds = now_ - levelStart_;
      current_->nodes = game_->engine().world().nodeCount();
      current_->tweens = game_->engine().tweens().activeCount();
      current_->coins = data.coin;
      // A won round past the first level sends its stars to the chest on the way home.
      if (current_->won && current_->level > 1 && !chestOpened_ && data.stars <= levelStartStars_)
        fault("level " + std::to_string(current_->level) + " was won but the star chest still holds " +
              std::to_string(data.stars) + " stars");
      finished_.push_back(*current_);
      checkNodes(*current_);
      current_.reset();
      if (data.curlevel > options_.lastLevel || failed()) return true;
    }
    if (!current_) {
      current_ = LevelReport{};
      current_->level = data.curlevel;
      levelStart_ = now_;
      levelStartStars_ = data.stars;
      chestOpened_ = false;
    }
    tap(*t, "start");
    return true;
  }
  return false;
}

bool SoakBot::actRound(const std::vector<Target>& buttons) {
  if (answerWindow(buttons)) return true;
  GameControl* g = ConstValue::gameControl.get();
  if (g && g->roundStarted() && !g->roundWon()) {
    if (!g->isIdle()) {
      waiting_ = true;  // a move is landing: nothing else on the table needs a tap
      return false;
    }
    if (givingUp_) {
      if (const Target* t = named(buttons, "quitBtn")) {
        tap(*t, "quit");
        return true;
      }
    } else {
      // A few second thoughts per round: the last play taken back, or a wild card when
      // nothing fits.
      if (toolUses_ < 3 && g->undoCards.size() > 1 && rng_() % 25 == 0)
        if (const Target* t = named(buttons, "undoBtn")) {
          ++toolUses_;
          tap(*t, "undo");
          return true;
        }
      if (playCard(*g)) return true;
      if (toolUses_ < 3 && !g->isWildCard() && rng_() % 4 == 0)
        if (const Target* t = named(buttons, "wildBtn")) {
          ++toolUses_;
          tap(*t, "wild");
          return true;
        }
      // Out of moves: +5 while the player still wants to pay for it, else give up.
      if (g->drawCards.empty() && add5Bought_ < add5Budget_)
        if (const Target* t = named(buttons, "add5Btn")) {
          ++add5Bought_;
          tap(*t, "+5");
          return true;
        }
      if (!g->drawCards.empty()) return false;  // the stock is still dealing
      givingUp_ = true;
    }
    Node* quit = game_->engine().world().find("GameScene/topBg/setting/quitBtn");
    if (!quit || !quit->activeInHierarchy())
      if (const Target* t = named(buttons, "setBtn")) {
        tap(*t, "the settings corner");
        return true;
      }
    return false;
  }
  return false;
}

bool SoakBot::act() {
  const std::vector<Target> buttons = game_->reachableButtons();
  const std::string scene = game_->engine().scenes().current();
  bool done = false;
  waiting_ = false;
  if (scene == "StartScene") done = actStart(buttons);
  else if (scene == "MainScene") done = actHome(buttons);
  else if (scene == "GameScene") done = actRound(buttons);
  if (done || waiting_) return done;
  // Something in front the player has no rule for (a guide step waiting for a tap): the
  // frontmost button that is not one of the screen's own.
  for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
    if (!leftAlone(it->node->name())) {
      tap(*it, "\"" + it->node->name() + "\"");
      return true;
    }
  // With a layer over the screen that leaves one of the screen's own buttons free (a guide
  // pointing at the wild tool), that button is what the player is asked to tap.
  Node* centre = game_->engine().input().hitTest({0, 0});
  const bool overlaid = centre && centre->getComponent<engine::InputBlocker>();
  if (overlaid)
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
      if (!isVideo(it->node->name())) {
        tap(*it, "\"" + it->node->name() + "\" left free by \"" + centre->name() + "\"");
        return true;
      }
  return false;
}

void SoakBot::checkRecords() {
  const GameData& data = DataManager::GetGameData();
  checkMissions();
  if (data.coin < 0) fault("coins went below 0: " + std::to_string(data.coin));
  if (data.life < 0) fault("lives went below 0: " + std::to_string(data.life));
  if (GameControl* g = ConstValue::gameControl.get(); g && g->roundWon()) {
    wonSinceLevelChange_ = true;
    if (current_) current_->won = true;
  }
  if (data.curlevel != seenLevel_) {
    if (data.curlevel < seenLevel_)
      fault("the level went back from " + std::to_string(seenLevel_) + " to " + std::to_string(data.curlevel));
    else if (!wonSinceLevelChange_)
      fault("the level moved from " + std::to_string(seenLevel_) + " to " + std::to_string(data.curlevel) +
            " without a win");
    else if (data.curlevel != seenLevel_ + 1)
      fault("one win moved the level from " + std::to_string(seenLevel_) + " to " + std::to_string(data.curlevel));
    seenLevel_ = data.curlevel;
    wonSinceLevelChange_ = false;
  }
  if (data.stars < seenStars_ && !chestOpened_)
    fault("the stars went back from " + std::to_string(seenStars_) + " to " + std::to_string(data.stars) +
          " without the chest being opened");
  seenStars_ = data.stars;
}

void SoakBot::checkNodes(const LevelReport& report) {
  homeNodes_.push_back(report.nodes);
  // The settled home screen is rebuilt for every visit: its node count may wobble with the
  // map page, but it does not climb level after level.
  const size_t n = homeNodes_.size();
  constexpr size_t kWindow = 8;
  if (n > kWindow) {
    bool rising = true;
    for (size_t i = n - kWindow; i < n; ++i) rising = rising && homeNodes_[i] > homeNodes_[i - 1];
    if (rising)
      fault("the home screen's node count rose for " + std::to_string(kWindow) + " levels in a row, to " +
            std::to_string(report.nodes) + " after level " + std::to_string(report.level));
  }
}

std::vector<std::string> SoakBot::run(const std::function<void(const LevelReport&)>& onLevel) {
  boot();
  if (failed()) return faults_;
  size_t reported = 0;
  if (options_.firstLevel == 1) {
    current_ = LevelReport{};
    current_->level = 1;
    levelStart_ = now_;
  }
  while (!failed()) {
    frame();
    if (game_->engine().scenes().current() != "GameScene") {
      roundSeen_ = false;
    } else if (!roundSeen_ && ConstValue::gameControl.get()) {
      // A new round: the player's patience for +5 is drawn for it.
      roundSeen_ = true;
      givingUp_ = false;
      explored_ = false;
      toolUses_ = 0;
      add5Bought_ = 0;
      add5Budget_ = rng_() % 5 == 0 ? static_cast<int>(rng_() % 2) : 12;
      if (current_) ++current_->rounds;
    }
    while (reported < finished_.size()) onLevel(finished_[reported++]);
    if (!finished_.empty() && finished_.back().level >= options_.lastLevel && !current_) break;
    if (current_ && now_ - levelStart_ > options_.levelSeconds)
      fault("level " + std::to_string(current_->level) + " is not done after " +
            std::to_string(static_cast<int>(options_.levelSeconds)) + " s of game time; " + game_->describeScreen());
    if (current_ && current_->rounds > options_.maxRounds)
      fault("level " + std::to_string(current_->level) + " not won in " + std::to_string(options_.maxRounds) +
            " rounds");
    if (now_ - lastAction_ > options_.stuckSeconds) {
      fault("stuck: nothing to tap for " + std::to_string(static_cast<int>(options_.stuckSeconds)) +
            " s of game time; " + game_->describeScreen());
      break;
    }
    if (now_ < nextThink_) continue;
    nextThink_ = now_ + kThinkSeconds;
    act();
  }
  while (reported < finished_.size()) onLevel(finished_[reported++]);
  return faults_;
}

}  // namespace tarnvale::soak
