/*
 * Boots the game without a window and answers what a tap can reach on its current screen. The
 * records are prepared first; the constructor then takes the folder lock, builds audio, engine and
 * driver in that order and boots the game. From there a caller advances it frame by frame, with
 * the local clock moving along. The reach queries collect candidates by walking the node tree and
 * keep those that the engine's own hit test confirms. Without the lock no engine exists, so check
 * `booted()` before any other use.
 */
#include "tools/headless/HeadlessGame.h"

#include <array>
#include <sstream>

#include "engine/Engine.h"
#include "engine/headless/HeadlessDriver.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEvents.h"
#include "engine/platform/HeadlessAudioDevice.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputBlocker.h"
#include "game/records/RecordsContext.h"
#include "game/table/ConstValue.h"
#include "game/table/GameControl.h"
#include "services/LocalAdScreen.h"
#include "shell/GameBoot.h"
#include "shell/GameGlobals.h"
#include "uikit/SoundBank.h"

namespace tarnvale::headless {
namespace {

using engine::Node;
using engine::Vec2;

// The walkers below stop at a node that fails this test, so an inactive or dying parent hides its
// whole subtree.
bool live(const Node* n) { return n->activeSelf() && !n->destroyPending(); }

void collectButtons(Node* n, std::vector<Node*>& out) {
  if (!live(n)) return;
  if (auto* b = n->getComponent<engine::Button>(); b && b->interactable()) out.push_back(n);
  for (Node* c : n->children()) collectButtons(c, out);
}

// A node that answers taps: an interactable button, or any other enabled pointer handler.
void collectTappables(Node* n, std::vector<Node*>& out) {
  if (!live(n)) return;
  bool handles = false;
  for (const auto& c : n->components()) {
    if (!c->enabled()) continue;
    // Buttons are tested before plain handlers, so one that is not interactable cannot slip in
    // through the second branch.
    if (auto* b = dynamic_cast<engine::Button*>(c.get())) {
      handles = handles || b->interactable();
    } else if (dynamic_cast<engine::PointerHandler*>(c.get())) {
      handles = true;
    }
  }
  // A parent is added before its children, which gives the lists their back-to-front order.
  if (handles) out.push_back(n);
  for (Node* c : n->children()) collectTappables(c, out);
}

void collectBlockers(Node* n, std::vector<std::string>& out) {
  if (!live(n)) return;
  if (n->getComponent<engine::InputBlocker>()) out.push_back(n->path());
  for (Node* c : n->children()) collectBlockers(c, out);
}

}  // namespace

void HeadlessGame::prepareRecords(const std::filesystem::path& dataDir, engine::ManualLocalClock& clock) {
  // The reset comes first, so that it cannot wipe the folder and clock set right after it.
  resetGameGlobals();  // a fresh launch, whatever ran in this process before
  RecordsContext::setDataFolder(dataDir);
  RecordsContext::setClock(&clock);
}

HeadlessGame::HeadlessGame(const std::filesystem::path& assets, const std::filesystem::path& dataDir, uint64_t seed,
                           engine::ManualLocalClock& clock)
    : clock_(clock) {
  lock_ = holdDataFolder(dataDir, lockProblem_);
  // An early return leaves `engine_` and `driver_` null, and `lockProblem_` is there to tell the
  // caller why. The accessors dereference those pointers unchecked.
  if (!lock_) return;
  engine::EngineConfig cfg;
  cfg.assetsRoot = assets;
  cfg.dataFolder = dataDir;
  cfg.seed = seed;
  cfg.localClock = &clock_;
  // Silent, but every sound the game plays is one it has.
  audio_ = std::make_unique<engine::HeadlessAudioDevice>();
  cfg.audio = audio_.get();
  engine_ = std::make_unique<engine::Engine>(cfg);
  SoundBank::registerAll(*audio_);
  driver_ = std::make_unique<engine::HeadlessDriver>(*engine_);
  // The quit request only raises a flag; the tool that runs the game decides when to stop.
  setAppQuit([this] { quitAsked_ = true; });
  bootGame(*engine_);
}

HeadlessGame::~HeadlessGame() {
  // Taken down in reverse order of use: the driver refers to the engine, and the engine to the
  // audio device. The lock goes last, so no other game can take the folder while this one is still
  // closing. After a failed lock these resets act on null pointers and do nothing.
  driver_.reset();
  engine_.reset();
  audio_.reset();
  resetGameGlobals();
  lock_.reset();
}

void HeadlessGame::frame() {
  driver_->frame();
  // The clock moves by the driver's fixed frame length and not by real time, so a run does not
  // depend on the speed of the machine.
  clock_.advanceSeconds(engine::HeadlessDriver::kFrameSeconds);
}

std::optional<Vec2> HeadlessGame::reachPoint(Node* node) const {
  float l, b, r, t;
  node->localRect(l, b, r, t);
  // The centre first, then the rest of the node's face: a card half under its neighbour
  // is tapped where it shows.
  static constexpr std::array<std::pair<float, float>, 9> kSpots = {{{0.5f, 0.5f},
                                                                     {0.5f, 0.8f},
                                                                     {0.5f, 0.2f},
                                                                     {0.2f, 0.5f},
                                                                     {0.8f, 0.5f},
                                                                     {0.2f, 0.8f},
                                                                     {0.8f, 0.8f},
                                                                     {0.2f, 0.2f},
                                                                     {0.8f, 0.2f}}};
  for (const auto& [fx, fy] : kSpots) {
    // Fractions of the node's local rectangle: with edges at -50 and 50, 0.2 gives -30 and 0.8
    // gives 30. Converting to world space afterwards takes the node's position, scale and rotation
    // into account.
    const Vec2 p = node->localToWorld({l + (r - l) * fx, b + (t - b) * fy});
    // A spot outside the 720 by 1280 canvas is skipped, since no tap can land there.
    if (p.x < -kCanvasHalfW || p.x > kCanvasHalfW || p.y < -kCanvasHalfH || p.y > kCanvasHalfH) continue;
    Node* hit = engine_->input().hitTest(p);
    // A hit on a descendant counts too, such as a label inside a button. Anything else means this
    // spot is covered, and the next one is tried.
    if (hit && (hit == node || node->isAncestorOf(hit))) return p;
  }
  return std::nullopt;
}

std::vector<Target> HeadlessGame::reachableButtons() const {
  std::vector<Node*> nodes;
  for (Node* root : engine_->world().roots()) collectButtons(root, nodes);
  std::vector<Target> out;
  for (Node* n : nodes)
    if (auto p = reachPoint(n)) out.push_back({n, *p});
  return out;
}

std::vector<Target> HeadlessGame::reachableTappables() const {
  std::vector<Node*> nodes;
  for (Node* root : engine_->world().roots()) collectTappables(root, nodes);
  std::vector<Target> out;
  for (Node* n : nodes)
    if (auto p = reachPoint(n)) out.push_back({n, *p});
  return out;
}

bool HeadlessGame::videoPlaying() const {
  Node* video = engine_->world().find("Canvas/adVideo");
  if (!video || video->destroyPending()) return false;
  auto* ad = video->getComponent<LocalAdScreen>();
  // Once the countdown is at zero the video no longer counts as playing, even if its screen is
  // still up.
  return ad && ad->secondsLeft() > 0;
}

std::string HeadlessGame::describeScreen() const {
  std::ostringstream out;
  out << "scene " << engine_->scenes().current();
  if (Node* hit = engine_->input().hitTest({0, 0})) out << ", a tap at the centre lands on \"" << hit->path() << "\"";
  std::vector<std::string> blockers;
  for (Node* root : engine_->world().roots()) collectBlockers(root, blockers);
  if (!blockers.empty()) {
    out << ", blockers up:";
    for (const auto& b : blockers) out << " \"" << b << "\"";
  }
  const auto buttons = reachableButtons();
  out << ", reachable buttons:";
  if (buttons.empty()) out << " none";
  for (const auto& b : buttons) out << " " << b.node->name();
  // There is no round to describe without a game control, for example outside the table scene. A
  // won round is reported as won even if it also counts as started.
  if (GameControl* g = ConstValue::gameControl.get())
    out << ", round "
        << (g->roundWon()       ? "won"
            : g->roundStarted() ? "running"
                                : "not started")
        << (g->isIdle() ? " and idle" : " and busy") << ", stock " << g->drawCards.size();
  return out.str();
}

}  // namespace tarnvale::headless
