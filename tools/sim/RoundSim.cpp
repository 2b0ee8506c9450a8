/*
 * Turns script text into actions and drives a live round with them, stepping the engine frame by
 * frame until the table is idle. open() must succeed first: it loads the scene and records the
 * child count that the blocking test relies on. After that perform() or autoplay() acts on the
 * controller held in ConstValue::gameControl, and state() reads the table from it. Card taps and
 * tool presses both go through blockedReason() before they reach the game's own handlers. The
 * round lives in process-wide globals, which the constructor and destructor reset, so one RoundSim
 * should live at a time.
 */
#include "tools/sim/RoundSim.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputBlocker.h"
#include "game/records/DataManager.h"
#include "game/records/RecordsContext.h"
#include "game/table/CardKinds.h"
#include "game/table/ConstValue.h"
#include "game/table/GameControl.h"
#include "game/table/GameScene.h"
#include "game/table/GreedyPlay.h"
#include "game/tutorial/GameGrade.h"
#include "shell/GameBoot.h"
#include "shell/GameGlobals.h"

namespace tarnvale::sim {
namespace {

using engine::Node;
using nlohmann::json;

// Reads one word for the kind, then the argument that kind needs. `error` may be null; on failure
// the result is empty and the message quotes the whole line.
std::optional<Action> parseAction(const std::string& line, std::string* error) {
  std::istringstream in(line);
  std::string word;
  in >> word;
  Action a;
  a.text = line;
  if (word == "tap") {
    a.kind = Action::Kind::Tap;
    if (!(in >> a.key)) {
      if (error) *error = "\"" + line + "\": tap needs a board card key";
      return std::nullopt;
    }
  } else if (word == "draw") {
    a.kind = Action::Kind::Draw;
  } else if (word == "undo") {
    a.kind = Action::Kind::Undo;
  } else if (word == "wild") {
    a.kind = Action::Kind::Wild;
  } else if (word == "add5") {
    a.kind = Action::Kind::Add5;
  } else if (word == "wait") {
    a.kind = Action::Kind::Wait;
    // Zero is accepted; a missing, non-numeric or negative number is refused.
    if (!(in >> a.seconds) || a.seconds < 0) {
      if (error) *error = "\"" + line + "\": wait needs a number of seconds";
      return std::nullopt;
    }
  } else {
    if (error) *error = "unknown action \"" + line + "\"";
    return std::nullopt;
  }
  std::string extra;
  // Leftover words make the line an error rather than being dropped, so "draw 2" fails instead of
  // drawing once.
  if (in >> extra) {
    if (error) *error = "\"" + line + "\": unexpected \"" + extra + "\"";
    return std::nullopt;
  }
  return a;
}

// An empty slot becomes JSON null, so callers can pass a card pointer without testing it.
json faceJson(const Card* c) {
  if (!c) return nullptr;
  return {{"kind", c->m_specialType}, {"suit", c->m_color}, {"rank", c->m_point}, {"faceUp", c->m_direction == 1}};
}

}  // namespace

// The first non-blank character picks the format: '[' means JSON, anything else means lines. One
// bad entry rejects the whole script, while an empty text gives an empty list, not an error.
std::optional<std::vector<Action>> parseScript(const std::string& text, std::string* error) {
  std::vector<Action> out;
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first != std::string::npos && text[first] == '[') {
    // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
    // test catches.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_array()) {
      if (error) *error = "the script is not a JSON array";
      return std::nullopt;
    }
    for (const json& item : j) {
      std::string line;
      if (item.is_string()) {
        line = item.get<std::string>();
      } else if (item.is_object() && item.contains("action") && item["action"].is_string()) {
        // An object is rewritten as a text line so both formats share parseAction() and its
        // checks: {"action": "wait", "seconds": 1.5} becomes "wait 1.5". Fields that don't suit
        // the action are therefore refused as extra words, and a key that is not an integer is
        // left out, so "tap" then fails for want of one.
        line = item["action"].get<std::string>();
        if (item.contains("key") && item["key"].is_number_integer())
          line += " " + std::to_string(item["key"].get<int>());
        if (item.contains("seconds") && item["seconds"].is_number()) line += " " + item["seconds"].dump();
      } else {
        if (error) *error = "script entry " + item.dump() + " is neither a string nor an action object";
        return std::nullopt;
      }
      auto a = parseAction(line, error);
      if (!a) return std::nullopt;
      out.push_back(*a);
    }
    return out;
  }
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    // A line of blanks finds no character to keep, so this erase clears it; the next one then gets
    // npos + 1, which is 0, and is harmless on an empty string.
    line.erase(0, line.find_first_not_of(" \t\r"));
    line.erase(line.find_last_not_of(" \t\r") + 1);
    if (line.empty()) continue;
    auto a = parseAction(line, error);
    if (!a) return std::nullopt;
    out.push_back(*a);
  }
  return out;
}

RoundSim::RoundSim(SimOptions options) : options_(std::move(options)) {
  resetGameGlobals();  // a fresh launch, whatever ran in this process before
  RecordsContext::setDataFolder(options_.dataDir ? *options_.dataDir : std::filesystem::path());
  engine::EngineConfig cfg;
  cfg.assetsRoot = options_.assets;
  cfg.dataFolder = options_.dataDir ? *options_.dataDir : std::filesystem::path();
  engine_ = std::make_unique<engine::Engine>(cfg);
  registerGameComponents();  // the round's layout holds the settings corner
  registerGameScene(*engine_);
}

RoundSim::~RoundSim() {
  // Reset by hand because the member's own destruction would run after this body, when the globals
  // had already been reset under a live scene.
  engine_.reset();
  resetGameGlobals();
}

// Aborts when no controller exists, so call it only after open() has succeeded; code that may run
// earlier tests ConstValue::gameControl first.
GameControl& RoundSim::game() const {
  GameControl* g = ConstValue::gameControl.get();
  if (!g) {
    std::cerr << "tarnvale-sim: the round scene is gone\n";
    std::abort();
  }
  return *g;
}

bool RoundSim::won() const { return ConstValue::gameControl.get() && game().roundWon(); }

// Steps whole frames and then a shorter last one: 0.6 s at 0.25 s a frame gives 0.25, 0.25 and
// 0.1. The small tolerance keeps float rounding from adding a sliver of a frame at the end.
void RoundSim::advance(float seconds) {
  const float f = options_.frameSeconds;
  for (float t = 0; t + 1e-6f < seconds; t += f) engine_->step(std::min(f, seconds - t));
}

// Gives up silently after maxSeconds of virtual time, so returning does not prove the round is
// idle. The default 120 s is 480 frames of 0.25 s.
void RoundSim::waitIdle(float maxSeconds) {
  for (float t = 0; t < maxSeconds; t += options_.frameSeconds) {
    if (ConstValue::gameControl.get() && game().isIdle()) return;
    engine_->step(options_.frameSeconds);
  }
}

bool RoundSim::open(int level, uint64_t seed) {
  DataManager::GetGameData().curlevel = level;
  // Seeded before the load, so that draws from the engine's generator while the scene is built and
  // laid out start from this seed.
  engine_->random().reseed(seed);
  engine_->scenes().load("GameScene");
  engine_->step(options_.frameSeconds);  // the scene is built at the end of this frame
  engine_->step(options_.frameSeconds);  // and its controller lays the round out in this one
  GameControl* g = ConstValue::gameControl.get();
  if (!g || !g->roundStarted()) return false;
  // Counted before the opening plays; blockedReason() takes a different count later as a sign that
  // something was put over the table.
  layoutChildren_ = g->node().childCount();
  waitIdle();
  return true;
}

std::optional<std::string> RoundSim::blockedReason(Node* target) const {
  // With both panels down and nothing opened over the table since the opening, no tap is
  // caught on its way (the hit test below walks the whole scene, so skip it then).
  const GameControl& g = game();
  if (!g.panel->activeInHierarchy() && !g.gamePanel->activeInHierarchy() && g.node().childCount() == layoutChildren_)
    return std::nullopt;
  const engine::Vec2 p = engine::Input::nodeCentre(*target);
  Node* hit = engine_->input().hitTest(p);
  if (!hit || hit == target || target->isAncestorOf(hit)) return std::nullopt;
  // Climbs from the node that was hit to the root, since the blocking component may sit on a
  // parent. The nearest match gives the reason.
  for (Node* n = hit; n; n = n->parent()) {
    if (n->getComponent<GradeCtrl>()) return std::string("the guide is waiting for a tap");
    if (n->getComponent<engine::InputBlocker>()) return "blocked by \"" + n->name() + "\"";
  }
  // Another card lies over the centre: the player taps the part of the card still in sight.
  return std::nullopt;
}

// Calls the guide's click handler directly, and only while its button could be pressed.
bool RoundSim::dismissGuide() {
  GameControl& g = game();
  if (!g.gameGrade) return false;
  GradeCtrl* tip = g.gameGrade->gradeTip.get();
  if (!tip || !tip->node().activeInHierarchy()) return false;
  auto* button = tip->panel ? tip->panel->getComponent<engine::Button>() : nullptr;
  if (!button || !button->interactable()) return false;
  tip->PanelClick();
  return true;
}

std::optional<std::string> RoundSim::tapCard(Card* card) {
  if (auto why = blockedReason(&card->node())) {
    // This wording must match the text in blockedReason() exactly, here and in pressTool(). The
    // guide is dismissed but the tap still counts as refused, so a script has to repeat the
    // action.
    if (*why == "the guide is waiting for a tap") dismissGuide();
    return why;
  }
  if (!card->canClick) return std::string(card->m_direction == 1 ? "the card is not ready" : "the card is face down");
  if (!card->clickEvent()) return std::string("the table refused it");
  return std::nullopt;
}

// Any button other than undo and wild is treated as +5. A button node without a Button component
// skips the ready test.
std::optional<std::string> RoundSim::pressTool(Node* button, const char* name) {
  if (!button->activeInHierarchy()) return std::string(name) + " button is hidden";
  if (auto why = blockedReason(button)) {
    if (*why == "the guide is waiting for a tap") dismissGuide();
    return why;
  }
  auto* b = button->getComponent<engine::Button>();
  if (b && !b->interactable()) return std::string(name) + " button is not ready";
  GameControl& g = game();
  bool ok = false;
  if (button == g.undoBtn) ok = g.onUndoClick();
  else if (button == g.wildBtn) ok = g.onWildClick();
  else ok = g.onAdd5CardClick();
  if (!ok) return std::string("the table refused it");
  return std::nullopt;
}

// Waits for idle after refused actions too, since a refusal may have dismissed the guide and set
// things moving.
std::optional<std::string> RoundSim::perform(const Action& a) {
  GameControl& g = game();
  std::optional<std::string> refused;
  switch (a.kind) {
    case Action::Kind::Tap:
      // Keys are positions in gameCards. A card that has left leaves a null slot, so the other
      // keys keep their meaning.
      if (a.key < 0 || a.key >= static_cast<int>(g.gameCards.size()))
        refused = "no board card " + std::to_string(a.key);
      else if (Card* c = g.gameCards[static_cast<size_t>(a.key)].get(); !c)
        refused = "card " + std::to_string(a.key) + " has left the board";
      else refused = tapCard(c);
      break;
    case Action::Kind::Draw:
      if (g.drawCards.empty() || !g.drawCards.back()) refused = std::string("the stock is empty");
      else refused = tapCard(g.drawCards.back().get());
      break;
    case Action::Kind::Undo: refused = pressTool(g.undoBtn, "undo"); break;
    case Action::Kind::Wild: refused = pressTool(g.wildBtn, "wild"); break;
    case Action::Kind::Add5: refused = pressTool(g.add5Btn, "+5"); break;
    case Action::Kind::Wait: advance(a.seconds); break;
  }
  waitIdle();
  return refused;
}

json RoundSim::state() const {
  const GameControl& g = game();
  json board = json::array();
  for (size_t k = 0; k < g.gameCards.size(); ++k) {
    const Card* c = g.gameCards[k].get();
    json slot = {{"key", k}, {"present", c != nullptr}};
    if (c) slot.update(faceJson(c));
    board.push_back(slot);
  }
  const Card* top = g.drawCards.empty() ? nullptr : g.drawCards.back().get();
  return {{"board", board},
          {"stock", {{"size", g.drawCards.size()}, {"top", faceJson(top)}}},
          {"waste", faceJson(g.curCard.get())},
          {"wasteHistory", g.undoCards.size()},
          {"missNum", g.missNum},
          {"hitType", g.hitType},
          {"hitNums", g.hitNums},
          {"matchNums", g.matchNums},
          {"scoreNum", g.scoreNum},
          {"starNum", g.starNum},
          {"totalMatchNum", g.totalMatchNum},
          {"coinNum", g.coinNum},
          {"tools", {{"undo", g.toolUndoNum}, {"wild", g.toolWildNum}, {"add5", g.toolAdd5Num}}},
          {"won", g.roundWon()}};
}

// --- the greedy player ----------------------------------------------------------------------

Card* RoundSim::bestPlay() const {
  GameControl& g = game();
  const Card* waste = g.curCard.get();
  if (!waste) return nullptr;
  std::vector<Card*> cards;
  std::vector<CardFace> pool;
  std::vector<char> tappable;
  for (const auto& ref : g.gameCards) {
    Card* c = ref.get();
    // Only face-up, uncovered cards that are not in motion enter the pool.
    if (!c || c->m_direction != 1 || !c->aboveCardLists.empty() || c->m_jumping) continue;
    cards.push_back(c);
    pool.push_back(c->face());
    tappable.push_back(c->canClick ? 1 : 0);
  }
  GreedyScratch scratch;
  // The vectors are filled together, so runs[i] belongs to cards[i]; a run of 0 means no play.
  const std::vector<int>& runs = greedyRuns(
      pool, tappable, waste->face(),
      chainBreakAllowed(static_cast<int>(g.undoCards.size()), static_cast<int>(g.drawCards.size())), scratch);
  std::vector<std::pair<int, Card*>> plays;
  for (size_t i = 0; i < cards.size(); ++i)
    if (runs[i] > 0) plays.emplace_back(runs[i], cards[i]);
  // Longest run first, board order among equals; the first one a tap can reach.
  std::stable_sort(plays.begin(), plays.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  Card* best = nullptr;
  for (const auto& [run, c] : plays)
    if (reachable(&c->node())) {
      best = c;
      break;
    }
  return best;
}

bool RoundSim::autoplay(int maxAdd5) {
  int add5Used = 0;
  int refusals = 0;
  int waits = 0;
  // The cap counts every turn of the loop, guide dismissals and waits included, so a round that
  // never settles still ends.
  for (int moves = 0; moves < 3000 && !won(); ++moves) {
    GameControl& g = game();
    if (dismissGuide()) {
      waitIdle();
      continue;
    }
    if (Card* c = bestPlay()) {
      waits = 0;
      // tapCard() returns a reason on refusal, so a true result adds to the count. Plays and draws
      // share the counter, and the fourth refusal in a row ends the round.
      refusals = tapCard(c) ? refusals + 1 : 0;
      waitIdle();
      if (refusals > 3) return false;
      continue;
    }
    Card* top = g.drawCards.empty() ? nullptr : g.drawCards.back().get();
    if (top && top->canClick && !g.isWildCard() && reachable(&top->node())) {
      waits = 0;
      refusals = tapCard(top) ? refusals + 1 : 0;
      waitIdle();
      if (refusals > 3) return false;
      continue;
    }
    if (g.drawCards.empty() && g.add5Btn->activeInHierarchy() && add5Used < maxAdd5) {
      ++add5Used;
      if (pressTool(g.add5Btn, "+5")) return false;  // no coins left for it
      waitIdle();
      continue;
    }
    // Nothing to do now; a card may still be on its way to the stock.
    if (waits++ > 10) return false;
    // Eleven waits of 0.5 s are allowed, 5.5 s in all, before the twelfth turn gives up. A play or
    // draw starts the count again; a +5 does not.
    advance(0.5f);
  }
  waitIdle();
  return won();
}

}  // namespace tarnvale::sim
