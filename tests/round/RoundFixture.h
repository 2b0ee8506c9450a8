// A round on the test harness for the table's tests: small level files written in the
// test, records kept in memory, the virtual clock advanced by hand, cards tapped where the
// player sees them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/missions/TaskManager.h"
#include "game/records/DataManager.h"
#include "game/records/TimeManger.h"
#include "game/table/ConstValue.h"
#include "game/table/GameControl.h"
#include "game/table/GameScene.h"
#include "game/tutorial/GameGrade.h"
#include "shell/GameBoot.h"
#include "support/GameHarness.h"

#include "uikit/AudioManger.h"
#include "uikit/SoundBank.h"

namespace roundtest {

using tarnvale::Card;
using tarnvale::GameControl;

/// One board card of a fixture level.
struct C {
  C(int point_ = 0, int color_ = 1, int kind_ = 0, std::vector<int> covers_ = {}, float x_ = 0, float y_ = 0)
      : point(point_), color(color_), kind(kind_), covers(std::move(covers_)), x(x_), y(y_) {}
  int point;
  int color;
  int kind;
  std::vector<int> covers;  ///< preCardList: the cards lying on this one
  float x, y;
};

/// A level file text from board cards, the stock size of levels 1..6 and stock entries.
inline std::string level(const std::vector<C>& cards, int drawCardSize, const std::vector<std::string>& stock = {}) {
  nlohmann::json j;
  j["drawCardSize"] = drawCardSize;
  j["drawCardList"] = stock;
  j["gameCardList"] = nlohmann::json::array();
  for (size_t i = 0; i < cards.size(); ++i) {
    const C& c = cards[i];
    j["gameCardList"].push_back(
        {{"key", i},
         {"point", c.point},
         {"color", c.color},
         {"specialType", c.kind},
         {"position", {{"x", c.x != 0 ? c.x : -300.0f + 60.0f * static_cast<float>(i)}, {"y", c.y}}},
         {"preCardList", c.covers}});
  }
  return j.dump();
}

/// The round's tests: GameTest (a fresh launch, records in memory, the fixed local date),
/// a sound device that hears every sound the game knows, and taps through the input hit
/// test, so whatever lies in front of a card (the blocking panel, a tip, a window) takes
/// the tap as it would a player's.
class Round : public test::GameTest {
 protected:
  /// A fresh engine whose sound device hears every sound the game knows.
  void makeEngine(uint64_t seed = 7) {
    newSoundDevice();
    hearEverySound();
    setup.seed = seed;
    boot();
    tarnvale::registerGameComponents();  // the round's layout holds the settings corner
    tarnvale::registerGameScene(*eng);
  }
  /// Sounds heard so far, by name ("match_card3").
  std::vector<std::string> sounds() const {
    std::vector<std::string> out;
    for (const auto& p : sound->history())
      if (p.clip.rfind("Audios/", 0) == 0) out.push_back(p.clip.substr(7));
    return out;
  }
  bool heard(const std::string& name) const {
    const auto all = sounds();
    return std::find(all.begin(), all.end(), name) != all.end();
  }

  tarnvale::TimeInfo& time() { return timeInfo(); }

  /// Opens "GameScene" on level `lv` with `levelText` as its level file, and runs the
  /// opening until the round is idle. `before` may change the records first.
  GameControl& open(int lv, const std::string& levelText, uint64_t seed = 7) {
    data().curlevel = lv;
    makeEngine(seed);
    eng->resources().putText("Maps/map" + std::to_string(lv), levelText);
    eng->scenes().load("GameScene");
    step(1.0f / 60);
    settle();
    return game();
  }

  GameControl& game() {
    GameControl* g = tarnvale::ConstValue::gameControl.get();
    EXPECT_NE(g, nullptr);
    return *g;
  }

  void step(float seconds) {
    const float frame = 1.0f / 60;
    int frames = static_cast<int>(seconds / frame + 0.5f);
    for (int i = 0; i < std::max(1, frames); ++i) eng->step(frame);
  }
  /// Seconds of round time, stepped finely (for checks just before and after a step is due).
  void run(double seconds) {
    const double end = eng->time() + seconds;
    while (eng->time() < end - 1e-6) eng->step(0.005f);
  }
  /// Runs frames until no card flies and no step of the round waits on a timer.
  void settle(float maxSeconds = 30) {
    const float frame = 1.0f / 60;
    for (float t = 0; t < maxSeconds; t += frame) {
      eng->step(frame);
      if (tarnvale::ConstValue::gameControl.get() && game().isIdle()) return;
    }
    ADD_FAILURE() << "the round did not settle";
  }

  Card* board(int key) { return game().gameCards[static_cast<size_t>(key)].get(); }
  Card* waste() { return game().curCard.get(); }
  Card* top() { return game().drawCards.empty() ? nullptr : game().drawCards.back().get(); }
  /// Taps board card `key` where the player sees it; succeeds when the round took it as a
  /// move. Fails, saying why, when the card is gone, something in front caught the tap, or
  /// the card refused it.
  ::testing::AssertionResult tap(int key) { return tapCard(board(key)); }
  /// Taps the stock's top card.
  ::testing::AssertionResult draw() { return tapCard(top()); }
  ::testing::AssertionResult tapCard(Card* c) {
    if (!c) return ::testing::AssertionFailure() << "no such card";
    const engine::ComponentRef<Card> ref(c);
    const Mark before = mark(ref);
    if (auto reached = tapSeen(c->node()); !reached) return reached;
    if (mark(ref) == before) return ::testing::AssertionFailure() << "the card refused the tap";
    return ::testing::AssertionSuccess();
  }

  /// The card's tap handler called directly, past whatever covers the card (the old way of
  /// these tests). Only for the few cases where the table's blocker or the guide's panel
  /// covers the card a test plays and a player could not tap it; each use says which.
  bool clickThroughCover(Card* c) { return c && c->clickEvent(); }

  /// Makes the waste card a given card, as if it had been drawn.
  void setWaste(int color, int point, int kind = 0) {
    Card* w = waste();
    ASSERT_NE(w, nullptr);
    w->m_color = color;
    w->m_point = point;
    w->m_specialType = kind;
  }

 private:
  /// What a move changes: the waste card, the stock, the waste history, and the tapped card
  /// leaving play or changing kind (a broken chain stays on the table as a plain card).
  struct Mark {
    Card* waste;
    size_t stock, history;
    bool alive, clickable;
    int kind;
    bool operator==(const Mark&) const = default;
  };
  Mark mark(const engine::ComponentRef<Card>& ref) {
    GameControl& g = game();
    Card* live = ref.get();
    return {g.curCard.get(), g.drawCards.size(),     g.undoCards.size(),
            live != nullptr, live && live->canClick, live ? live->m_specialType : -1};
  }
};

}  // namespace roundtest
