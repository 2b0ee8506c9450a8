// Special cards: the +2 card's two stock cards, the coin card's payout, hammers breaking
// ice, and the wild tool.
#include <algorithm>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Effects.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "game/missions/TaskManager.h"
#include "game/records/DataManager.h"
#include "game/table/CardKinds.h"
#include "game/table/GameControl.h"
#include "game/tutorial/GameGrade.h"

namespace tarnvale {
namespace {

using engine::Node;
using engine::NodeHandle;
using engine::Vec3;
using namespace CardSpecial;

// Does nothing if the node is null or has no text component, so the result of find can be passed
// directly.
void setText(Node* n, const std::string& text) {
  if (auto* t = n ? n->getComponent<engine::Text>() : nullptr) t->setText(text);
}

}  // namespace

// --- +2 and coin cards ----------------------------------------------------------------------

void GameControl::add2Card(Vec3 pos) {
  // Each card is created on top of the board and drops to the stock's layer mid-flight.
  flyCardsToStock(cardKind(Give).collectStockCards, pos, -1, drawCards.empty() ? 100 : 0);
}

// card must not be null. It is raised to the front even when there is no guide.
void GameControl::showAdd2CardTip(Card* card) {
  if (gameGrade) gameGrade->add2CardTip(card->node().localPosition());
  card->node().setAsLastSibling();
}

void GameControl::addCoinCard(Vec3 pos) {
  sound("tielian");
  const int coins = cardKind(Coin).collectCoins;
  // The whole amount is credited now; the flying coins only show it.
  totalMatchNum += coins;
  auto& rnd = engine().random();
  // For an amount of 50, nineteen coins carry 2 each and the last carries 2 + 10 = 12, which makes
  // 50 again.
  for (int i = 0; i < 20; ++i) {
    const Vec3 from{pos.x + rnd.range(-15.0f, 15.0f), pos.y + rnd.range(-10.0f, 0.0f), 0};
    // The twenty coins carry the card's whole amount between them.
    flyCoin(from, rnd.range(0.1f, 0.4f), 0.4f, coins / 20 + (i == 19 ? coins % 20 : 0), 500, 749);
  }
}

// --- ice and hammers --------------------------------------------------------------------------

bool GameControl::findIceCard() const {
  // Cards already marked as jumping are left out, so ice that a hammer is on its way to does not
  // count as a target.
  return std::any_of(gameCards.begin(), gameCards.end(), [](const auto& ref) {
    const Card* c = ref.get();
    return c && c->m_direction == 1 && !c->m_jumping && isFrozen(c->m_specialType);
  });
}

// Returns the board index of the first card whose kind strikes frozen cards when turned, or -1 if
// there is none.
int GameControl::findHumerCard() const {
  for (size_t i = 0; i < gameCards.size(); ++i) {
    const Card* c = gameCards[i].get();
    if (c && c->m_direction == 1 && !c->m_jumping && cardKind(c->m_specialType).onTurn == OnTurn::StrikeFrozen)
      return static_cast<int>(i);
  }
  return -1;
}

// Sends a hammer from pos to the first frozen card. The panel stays up until the blow lands, 0.5 +
// 0.6 + 0.5 = 1.6 s later. Without a target the hammer strikes near its own place and only the
// effects are seen.
void GameControl::hummerCard(Vec3 pos) {
  panel->setActive(true);
  sound("hammer");
  Card* target = nullptr;
  for (const auto& ref : gameCards) {
    Card* c = ref.get();
    if (c && c->m_direction == 1 && !c->m_jumping && isFrozen(c->m_specialType)) {
      target = c;
      break;
    }
  }
  // Reserves the card: findIceCard, this search and the match tests all skip jumping cards until
  // the blow clears the mark.
  if (target) target->m_jumping = true;
  const Vec3 tpos = target ? target->node().localPosition() : pos;
  Node* hammer = spawnTemplate("Prefabs/chuizi", gameNode, pos);
  hammer->setAsLastSibling();
  // The target may be gone by the time the blow lands, so it is looked up through this reference
  // then, while tpos still tells where the effects belong.
  engine::ComponentRef<Card> ref(target);
  auto& tw = engine().tweens();
  track(tw.sequence(hammer)
            .appendInterval(0.5f)
            .append(tw.moveLocal(hammer, {tpos.x + 110, tpos.y + 80, 0}, 0.6f))
            .appendCallback([hammer] {
              if (auto* anim = hammer->getComponent<engine::Animator>(); anim && anim->hasClip("hammerBeat"))
                anim->play("hammerBeat");
            })
            .appendInterval(0.5f)
            .appendCallback([this, hammer, ref, tpos] {
              panel->setActive(false);
              sound("icebreak");
              Node* ice = spawnTemplate("Prefabs/iceCard", gameNode, tpos);
              // The slab lies over the card, turned as the card is.
              if (Card* t = ref.get()) ice->setLocalEuler(t->node().localEuler());
              Node* shards = spawnTemplate("Prefabs/icebreak", gameNode, {tpos.x + 10, tpos.y - 50, 0});
              if (Card* t = ref.get()) {
                // afterBlow is the kind the card turns into after a single blow. If that kind is
                // frozen too, the card needs another hammer; otherwise the ice is hidden and the
                // card goes on as the thawed kind.
                const int thawed = cardKind(t->m_specialType).afterBlow;
                if (isFrozen(thawed)) {
                  // Still frozen, by one blow less: its face shows under the ice.
                  t->initCard(t->m_color, t->m_point, thawed);
                  t->makeOverlays(thawed);
                  t->showFace();
                  if (t->m_ice) t->m_ice->setActive(true);
                } else {
                  t->m_specialType = thawed;
                  if (t->m_ice) t->m_ice->setActive(false);
                }
                t->m_jumping = false;
              }
              // The three effect nodes outlive the blow by 0.6 s; handles allow for any of them
              // being destroyed sooner.
              NodeHandle h1 = hammer->handle(), h2 = ice->handle(), h3 = shards->handle();
              after(0.6f, [h1, h2, h3] {
                for (const NodeHandle& h : {h1, h2, h3})
                  if (Node* n = h.get()) n->destroy();
              });
            }));
}

// --- the wild tool -----------------------------------------------------------------------------

bool GameControl::isWildCard() const {
  const Card* c = curCard.get();
  return c && c->m_specialType == Wild;
}

// Makes the next use free: the member freeWild makes onWildClick skip payment. It is separate from
// data.freeWild, which is saved and records that a wild has been used.
void GameControl::showWildTip() {
  freeWild = true;
  wildBtn->find("freeBg")->setActive(true);
  wildBtn->find("coinBg")->setActive(false);
  if (gameGrade) gameGrade->showWildTip();
}

bool GameControl::onWildClick() {
  auto& tw = engine().tweens();
  // The checks that can refuse come before anything is spent, so a refused click costs nothing: a
  // wild already on the waste pile, then clickNum, then the payment itself.
  if (isWildCard()) {
    sound("nopick");
    tw.shakePosition(wildBtn, 0.4f, {6, 6, 0}, 10, 50, true);
    return false;
  }
  if (clickNum > 0) return false;
  GameData& data = DataManager::GetGameData();
  if (!freeWild) {
    // The wild keeps its first price for every use of the round.
    const ToolPayment paid = spendToolOrCoins(wildBtn, toolWildNum, data.tool_wild, wildStartCost);
    if (paid == ToolPayment::Refused) return false;
    if (paid == ToolPayment::WithCoins) {
      // Only uses paid with coins are counted here, not those taken from the tool supply.
      useWild_num += 1;
      setText(wildBtn->find("coinBg/Text"), std::to_string(wildStartCost));
    }
  }
  clickWildBtn += 1;
  // True on exactly the second use and from level 11 on; the pack is shown at the end, once the
  // wild is in play.
  const bool offer = clickWildBtn == 2 && curLevel >= 11;
  TaskManager::DOTask(5, 1, 1);
  sound("buy_wild");
  panel->setActive(true);
  wildBtn->setActive(false);

  // The wild card comes out of the button, wherever the screen shape put it.
  const float fromX = gameNode->worldToLocal(wildBtn->localToWorld({34, 0})).x;
  Card* card = createCard({fromX, curPosY, 0}, 100, static_cast<int>(CardGroup::Draw));
  card->initSpecial(1, 1, Wild);
  Node* cn = &card->node();
  // curCard is replaced below while the new card is still in the air, so the old waste card is
  // kept here and hidden when the jump ends.
  engine::ComponentRef<Card> old = curCard;
  Node* effect = engine::Effects::spawn(engine(), "Particals/wild", wildBtn->parent(), wildBtn->localPosition());
  const NodeHandle effectHandle = effect->handle();
  const Vec3 e = cn->localEuler();
  tw.rotate(cn, {e.x, e.y + 360, e.z}, 0.6f).setDelay(0.1f);
  track(tw.jumpLocal(cn, wastePos(), 150, 1, 0.8f).onComplete([old] {
    if (Card* o = old.get()) o->node().setActive(false);
  }));
  track(tw.sequence(cn)
            .append(tw.scale(cn, 1.4f, 0.4f))
            .append(tw.scale(cn, 1.0f, 0.35f))
            .appendCallback([this, effectHandle] {
              wildBtn->setActive(true);
              slideIn(wildBtn);
              if (Node* fx = effectHandle.get()) fx->destroy();
              sound("show5card");
              panel->setActive(false);
              // By now curCard is the wild, so the arrows point at the cards it can take.
              if (freeWild) {
                GuideSwitch = true;
                showGreadeTip();
              }
            }));

  // The wild becomes the waste card at once, without waiting for the flight, so matches are judged
  // against it from here on.
  curCard = engine::ComponentRef<Card>(card);
  // The undo list starts afresh with the wild, so moves made before it can no longer be taken back
  // through the list.
  clearUndoList();
  addUndoList(card);
  // Runs once per save, on the first wild used: it stores the flag, closes the guide and removes
  // the free label. The coin price returns only if no wild tools are left in supply.
  if (!data.freeWild) {
    data.freeWild = true;
    DataManager::SetGameData();
    if (gameGrade) gameGrade->hideGrade();
    wildBtn->find("freeBg")->setActive(false);
    if (toolWildNum <= 0) wildBtn->find("coinBg")->setActive(true);
    returnToolButton(wildBtn);
  }
  if (offer) ShowPack(2);
  return true;
}

}  // namespace tarnvale
