// The end of a round (stars, the win sequence with the stock cash-in, logo and the win
// window) and the win-streak bonus at its start.
#include <algorithm>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Effects.h"
#include "engine/audio/AudioSource.h"
#include "engine/resources/Templates.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "game/records/DataManager.h"
#include "game/records/TimeManger.h"
#include "game/services/CloudSdk.h"
#include "game/services/SDKApiToolClass.h"
#include "game/services/StatsSdk.h"
#include "game/table/ConstValue.h"
#include "game/table/GameControl.h"
#include "uikit/Utils.h"

namespace tarnvale {
namespace {

using engine::Node;
using engine::NodeHandle;
using engine::Vec3;
using namespace CardSpecial;

// A win firework: the rocket climbs for 0.6 s and bursts into `sparks` where it stops. The
// sparks go under the rocket's parent, so they fall freely instead of riding with it.
void launchFirework(engine::Engine& e, Node* rocket, const char* sparks) {
  // The climb targets local y 300, an absolute height: showWin passes moveLocalY its own y plus 60
  // in the same way. The callback keeps a handle, not the pointer, because the rocket may be gone
  // 0.6 s later, and then no burst is spawned.
  rocket->setActive(true);
  const NodeHandle h = rocket->handle();
  e.tweens().moveLocalY(rocket, 300, 0.6f).onComplete([&e, h, sparks] {
    if (Node* r = h.get()) engine::Effects::spawn(e, sparks, r->parent(), r->localPosition());
  });
}

}  // namespace

// --- score and stars -----------------------------------------------------------------------

void GameControl::updataScore(float dt) {
  (void)dt;
  // Call this after every change to scoreNum, as showWin, cashIn and onHit do; dt plays no part.
  // Each index returned by updateStars selects a star image to light up with a glow.
  for (int i : updateStars(scoreNum, drawLength, starNum)) {
    Node* star = starImages[static_cast<size_t>(i)];
    if (auto* img = star->getComponent<engine::Image>()) img->setSprite(starSprie);
    engine::Effects::spawn(engine(), "Particals/glow1", star, {})->setLocalScale(0.6f);
  }
}

// --- the win sequence ----------------------------------------------------------------------

void GameControl::showWin() {
  // Reached from pickOut, 0.8 s after the board was found empty. From here the steps run on
  // timers: the waste card leaves, the stock is cashed in card by card, then showLogo takes over.
  hitGuang->setActive(false);
  ConstValue::playNext = true;
  for (Node* b : {wildBtn, add5Btn, undoBtn}) b->setActive(false);
  auto& tw = engine().tweens();

  sound("fire_end");
  // The waste card may be gone, so its lift is optional, while the puff below it is spawned from
  // curPosX and curPosY and needs no card.
  if (Card* w = curCard.get()) {
    Node* wn = &w->node();
    tw.moveLocalY(wn, wn->localPosition().y + 60, 0.3f);
    tw.fadeTree(wn, 0, 0.3f);
  }
  sound("fire_end");
  Node* dis = engine::Effects::spawn(engine(), "Particals/dis", gameNode, {curPosX, curPosY - 50, 0});
  tw.delayedCall(
      1.0f, [dis] { dis->destroy(); }, dis);

  totalMatchNum += kClearCoins;
  scoreNum += kClearScore;
  updataScore();

  // The top of the stock, the last element, goes first. With three cards, position 2 is cashed at
  // 0.2 s, position 1 at 0.35 s and position 0 at 0.5 s.
  const int n = static_cast<int>(drawCards.size());
  for (int i = 0; i < n; ++i) after(static_cast<float>(n - 1 - i) * 0.15f + 0.2f, [this, i] { cashIn(i); });
  caidai1->setActive(true);
  caidai2->setActive(true);
  // The logo follows the last cash-in by 0.6 s: three cards give 0.3 + 0.8 = 1.1 s. An empty stock
  // gives 0.65 s, so the delay stays positive.
  invoke("showLogo", static_cast<float>(n - 1) * 0.15f + 0.8f);
}

// Pays for one stock position. The card fades but its slot is not erased, so the positions held by
// the other pending calls stay valid. If the card is missing, the puff uses the computed stock
// place and the coins and score are still added.
void GameControl::cashIn(int stockPos) {
  Card* c = stockPos < static_cast<int>(drawCards.size()) ? drawCards[static_cast<size_t>(stockPos)].get() : nullptr;
  sound("fire_end");
  const Vec3 p = c ? c->node().localPosition() : Vec3{stockX(static_cast<int>(drawCards.size()), stockPos), curPosY, 0};
  engine::Effects::spawn(engine(), "Particals/dis", gameNode, {p.x, p.y - 50, 0});
  totalMatchNum += cashInCoins(stockPos);
  scoreNum += kCashInScore;
  updataScore();
  if (c) {
    auto& tw = engine().tweens();
    Node* cn = &c->node();
    tw.moveLocalY(cn, p.y + 60, 0.3f);
    tw.fadeTree(cn, 0, 0.3f);
  }
}

void GameControl::showLogo() {
  const GameData& data = DataManager::GetGameData();
  // The saved level decides this, not the round's curLevel: 23 and 25 show the ad, 22 and 24 do
  // not.
  if (data.curlevel > 22 && data.curlevel % 2 == 1) SDKApiToolClass::getInstance().showInterstitial();
  sound("levelcomplete");
  invoke("fireword1", 0.1f);
  invoke("fireword2", 0.3f);
  if (Node* music = node().find("Audio"))
    if (auto* src = music->getComponent<engine::AudioSource>()) src->stop();
  logo->setActive(true);
  // This only fades the panel; pickOut had already switched it on when the board emptied.
  engine().tweens().fade(panel, 0.5f, 0.4f);
  after(3.0f, [this] {
    panel->setActive(false);
    CloudSdk::CloudEvent("level_success", "level", curLevel);
    StatsSdk::FinishLevel(curLevel);
    // Level 1 has no win window: the saved level is raised here and the main scene is loaded
    // directly.
    if (curLevel == 1) {
      DataManager::GetGameData().curlevel += 1;
      Utils::jumpOutScene(loadImage, "MainScene");
      return;
    }
    // Levels 2 to 9 award three stars whatever the score was; level 1 has already returned above.
    if (curLevel <= 9) starNum = 3;
    if (Node* win = engine().templates().instantiate(winlayerTemplate, &node())) {
      for (const auto& c : win->components())
        if (auto* receiver = dynamic_cast<WinDataReceiver*>(c.get())) {
          // Only the first receiver found gets the result. By now totalMatchNum holds all the
          // cash-in coins, since the last cash-in ran more than three seconds earlier.
          receiver->setWinData(starNum, totalMatchNum);
          break;
        }
    }
  });
}

void GameControl::fireword1() { launchFirework(engine(), firework01, "Particals/fireworkGold"); }

void GameControl::fireword2() { launchFirework(engine(), firework02, "Particals/fireworkPink"); }

// --- the win-streak bonus ------------------------------------------------------------------

bool GameControl::BringTools() {
  // Returns true only if a bonus starts. The panel then stays up until the backdrop has faded (1.3
  // s + 0.5 s) and the bonus's own hold time has passed.
  const int c = TimeManger::GetTimeInfo().winCount;
  if (curLevel <= ConstValue::OpenStreakLv || c <= 0) return false;
  panel->setActive(true);
  const StreakBonus bonus = streakBonusFor(c);
  Node* backdrop = spawnTemplate("Prefabs/bringToolBg", gameNode, {});
  if (c >= 3 && bonus.clip)
    if (auto* anim = backdrop->getComponent<engine::Animator>(); anim && anim->hasClip(bonus.clip))
      anim->play(bonus.clip, true);
  sound("bring_start_en");
  auto& tw = engine().tweens();
  // The cards set off at 0.9 s, while the backdrop is still fully visible; its fade begins at 1.3
  // s.
  after(0.9f, [this, c] { BringToolAni(c); });
  track(tw.sequence(backdrop)
            .appendInterval(1.3f)
            .append(tw.fadeTree(backdrop, 0, 0.5f))
            .appendInterval(bonus.hold)
            .appendCallback([this, backdrop] {
              backdrop->destroy();
              panel->setActive(false);
            }));
  return true;
}

// Looks the bonus up again from the streak count. Stock cards and board removals are independent,
// so one bonus can give both.
void GameControl::BringToolAni(int count) {
  const StreakBonus bonus = streakBonusFor(count);
  if (bonus.stockCards == 1) Bring1Card({0, 0, 0});
  else if (bonus.stockCards == 2) Bring2Card({0, 0, 0});
  if (bonus.removeCards > 0) {
    const int num = bonus.removeCards;
    after(bonus.removeDelay, [this, num] { remove3Card(num); });
  }
}

// Slips one card into the stock at a random position. addCarding is raised for the length of the
// flight and lowered on landing.
void GameControl::Bring1Card(Vec3 pos) {
  addCarding += 1;
  sound("card_flip_1");
  const int n = static_cast<int>(drawCards.size());
  const bool empty = n == 0;
  int p = 0;
  int finalLayer = 100;
  float tx = stockTopX();
  if (empty) {
    add5Btn->setActive(false);
  } else {
    // The new card goes in front of position p, so in a stock of three the old top card stays last
    // and remains the top.
    p = engine().random().range(0, n);
    finalLayer = 0;
    // The layer is one below the card at p, but not under 0, so the newcomer ends up behind it.
    if (Card* at = drawCards[static_cast<size_t>(p)].get()) finalLayer = std::max(0, at->node().siblingIndex() - 1);
    tx = stockX(n, p);
  }
  Card* card = createCard(pos, 100, static_cast<int>(CardGroup::Draw));
  drawCards.insert(drawCards.begin() + p, engine::ComponentRef<Card>(card));
  Node* cn = &card->node();
  engine::ComponentRef<Card> ref(card);
  auto& tw = engine().tweens();
  const Vec3 e = cn->localEuler();
  tw.sequence(cn)
      .append(tw.scale(cn, 1.3f, 0.2f))
      .append(tw.jumpLocal(cn, {tx, curPosY, 0}, 250, 1, 0.8f))
      .join(tw.rotate(cn, {e.x, e.y, e.z + 360}, 0.8f))
      .join(tw.scale(cn, 1.0f, 0.8f))
      .insertCallback(0.8f, [cn, finalLayer] { cn->setSiblingIndex(finalLayer); })
      .onComplete([this, ref, empty] {
        // Only a card that landed in an empty stock is made clickable here, since it is the top
        // one.
        if (Card* c = ref.get(); c && empty) c->canClick = true;
        resetDrawPos();
        addCarding -= 1;
      });
}

// Puts two cards at the bottom of the stock. Both are inserted at the front, so the second ends up
// below the first, and in an empty stock the first (k = 0) is the top card.
void GameControl::Bring2Card(Vec3 pos) {
  bool empty = false;
  const float tx = stockBottomX(empty);
  sound("card_flip_1");
  auto& tw = engine().tweens();
  for (int k = 0; k < 2; ++k) {
    Card* card = createCard(pos, 100, static_cast<int>(CardGroup::Draw));
    drawCards.insert(drawCards.begin(), engine::ComponentRef<Card>(card));
    // An empty stock would otherwise get two cards that nobody can draw.
    if (empty && k == 0) card->canClick = true;
    Node* cn = &card->node();
    cn->setLocalScale(0);
    const float fk = static_cast<float>(k);
    const Vec3 e = cn->localEuler();
    engine::Tween& seq = tw.sequence(cn)
                             .append(tw.scale(cn, 1.3f, 0.2f))
                             .appendInterval(0.1f * fk)
                             .appendCallback([this, k] { sound("card_flip_" + std::to_string(k + 1)); })
                             .append(tw.jumpLocal(cn, {tx, curPosY, 0}, 250, 1, 0.8f))
                             .join(tw.rotate(cn, {e.x, e.y, e.z + 360}, 0.8f))
                             .join(tw.scale(cn, 1.0f, 0.8f))
                             .insertCallback(0.8f + 0.1f * fk, [cn] { cn->setSiblingIndex(0); });
    // The second card starts its jump 0.1 s later and lands last, so it alone triggers the new
    // stock layout.
    if (k == 1) seq.onComplete([this] { resetDrawPos(); });
    track(seq);
  }
}

// Removes up to num Normal cards with m_direction 1, in board order. k counts only the cards
// taken, so skipped ones leave no gap in the timing: three cards leave at 0, 0.2 and 0.4 s.
void GameControl::remove3Card(int num) {
  int k = 0;
  for (const auto& ref : gameCards) {
    if (k >= num) break;
    Card* c = ref.get();
    if (!c || c->m_direction != 1 || c->m_specialType != Normal) continue;
    c->removeOut(static_cast<float>(k) * 0.2f);
    ++k;
  }
}

}  // namespace tarnvale
