// The stock side: drawing with the guaranteed card, the empty stock and +5 cards, the video
// box and its three cards, the waste history and undo, coins and tools on the table.
#include <algorithm>

#include "engine/Engine.h"
#include "engine/anim/Effects.h"
#include "engine/core/Log.h"
#include "engine/resources/Templates.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/missions/TaskManager.h"
#include "game/records/DataManager.h"
#include "game/table/CardKinds.h"
#include "game/table/GameControl.h"
#include "game/tutorial/GameGrade.h"
#include "uikit/Utils.h"
#include "uikit/WindowFrame.h"

namespace tarnvale {
namespace {

using engine::Node;
using engine::Vec3;
using namespace CardSpecial;

// A null node or one without a Text component is skipped, so callers can pass the result of `find`
// straight in. `setInteractable` below needs a real node.
void setText(Node* n, const std::string& text) {
  if (auto* t = n ? n->getComponent<engine::Text>() : nullptr) t->setText(text);
}

void setInteractable(Node* btn, bool on) {
  if (auto* b = btn->getComponent<engine::Button>()) b->setInteractable(on);
}

}  // namespace

// --- drawing -------------------------------------------------------------------------------------

void GameControl::drawFlipCard() {
  if (drawCards.empty()) return;
  Card* c = drawCards.back().get();
  if (!c) return;
  // Taken before `curCard` is replaced further down, because the landing callback has to hide the
  // previous waste card, not the new one.
  engine::ComponentRef<Card> old = curCard;
  // A point of 0 means the card's value is still open and gets decided at the moment it is turned.
  // A card that already has a point keeps it.
  if (c->m_point == 0) {
    int code;
    // `missNum` restarts at 0 here and is raised to 1 below. With a tier of 3, the next three open
    // cards see 1, 2 and 3 and come from `getCard`; the one after sees 4 and is chosen by
    // `getRightCard`. A value of -1 forces the choice at once. Cards with a preset point also
    // raise the count.
    if (missNum > guaranteedTier(curLevel) || missNum == -1) {
      code = getRightCard();
      missNum = 0;
    } else {
      code = getCard();
    }
    c->initCard(codeColor(code), codePoint(code), Normal);
  }
  missNum += 1;
  // Counts draws still in flight. `onUndoClick` refuses while it is above 0, so a card cannot be
  // taken back before it has landed.
  clickNum += 1;
  c->flipCard();
  // The old waste card stays visible until the new one covers it; hiding it at the start would
  // leave a gap under the flying card.
  track(engine().tweens().jumpLocal(&c->node(), wastePos(), 50, 1, 0.4f).onComplete([this, old] {
    clickNum -= 1;
    if (Card* o = old.get()) o->node().setActive(false);
  }));
  curCard = engine::ComponentRef<Card>(c);
  drawCards.pop_back();
  if (drawCards.empty()) {
    after(0.3f, [this] { showNoCard(); });
  } else {
    // The next card becomes clickable about 0.3 s after this draw, once `resetDrawPos` has run.
    // The stock is looked up again at that time because it may have changed during the delay.
    after(0.1f, [this] {
      resetDrawPos();
      after(0.2f, [this] {
        if (drawCards.empty()) return;
        if (Card* top = drawCards.back().get()) top->canClick = true;
      });
    });
  }
}

// Takes the first card in `gameCards` order that has direction 1 and a kind that guides the stock,
// and builds a code from its point and a random number from 0 to 3. With no such card on the board
// it falls back to an ordinary `getCard`.
int GameControl::getRightCard() {
  for (const auto& ref : gameCards) {
    const Card* c = ref.get();
    if (!c || c->m_direction != 1 || !guidesStock(c->m_specialType)) continue;
    return guaranteedCode(c->m_point, engine().random().rangeInclusive(0, 3));
  }
  return getCard();
}

void GameControl::showNoCard() {
  // While `addCarding` is above 0 the button stays hidden, even though the stock is empty.
  if (addCarding > 0) return;
  sound("show5card");
  add5Btn->setActive(true);
  if (!DataManager::GetGameData().freeAdd5) showAdd5Tip();
  else slideIn(add5Btn);
}

void GameControl::showAdd5Tip() {
  // Two flags share this name: the member makes the current offer cost nothing, while the one in
  // the saved data records that the free use is spent. `onAdd5CardClick` clears the first and sets
  // the second.
  freeAdd5 = true;
  add5Btn->find("freeBg")->setActive(true);
  add5Btn->find("coinBg")->setActive(false);
  if (gameGrade) gameGrade->showAdd5Tip();
}

// --- paying for a tool -------------------------------------------------------------------------------

GameControl::ToolPayment GameControl::spendToolOrCoins(Node* btn, int& owned, int& savedOwned, int cost) {
  // Owned tools go before coins. `owned` is the round's copy and `savedOwned` the stored one; both
  // change together and are saved at once, since `RefreshCoin` reloads the round's copy from the
  // saved data.
  if (owned > 0) {
    owned -= 1;
    savedOwned = owned;
    DataManager::SetGameData();
    setText(btn->find("numBg/Text"), std::to_string(owned));
    // With the last owned tool gone, the button swaps its count badge for the coin price.
    if (owned == 0) {
      btn->find("numBg")->setActive(false);
      btn->find("coinBg")->setActive(true);
    }
    return ToolPayment::FromStock;
  }
  // A refusal changes no balance or count; it only opens the shop.
  if (coinNum < cost) {
    showShop();
    return ToolPayment::Refused;
  }
  coinNum -= cost;
  // The new balance must reach the saved data before `RefreshCoin`, which reads `coinNum` back
  // from there and would otherwise undo the deduction.
  DataManager::GetGameData().coin = coinNum;
  DataManager::SetGameData();
  RefreshCoin();
  return ToolPayment::WithCoins;
}

// The price comes from the number of earlier coin purchases, and the label is then updated to the
// next price. `paidUses` stops rising at 2: starting from 0, purchases are priced with 0, 1, 2, 2
// and so on. Uses from the owned supply do not raise it.
bool GameControl::payForTool(Node* btn, int& owned, int& savedOwned, int& paidUses, int (*price)(int, int)) {
  const ToolPayment paid = spendToolOrCoins(btn, owned, savedOwned, price(curLevel, paidUses));
  if (paid == ToolPayment::WithCoins) {
    if (paidUses < 2) paidUses += 1;
    setText(btn->find("coinBg/Text"), std::to_string(price(curLevel, paidUses)));
  }
  return paid != ToolPayment::Refused;
}

// --- +5 cards -------------------------------------------------------------------------------------

bool GameControl::onAdd5CardClick() {
  GameData& data = DataManager::GetGameData();
  if (!freeAdd5) {
    if (!payForTool(add5Btn, toolAdd5Num, data.tool_add5, useAdd5_num, add5Price)) return false;
  }
  // Reached only when the use was free or paid for, so refused clicks do not count towards the
  // pack offer, which opens on the third use from level 11 on.
  clickAdd5Btn += 1;
  const bool offer = clickAdd5Btn == 3 && curLevel >= 11;
  TaskManager::DOTask(13, 1, 1);
  add5Btn->setActive(false);
  // The first use settles the free offer: the saved flag is set, the tip closes and the button
  // goes back to its normal badges.
  if (!data.freeAdd5) {
    freeAdd5 = false;
    data.freeAdd5 = true;
    DataManager::SetGameData();
    if (gameGrade) gameGrade->hideGrade();
    add5Btn->find("freeBg")->setActive(false);
    if (toolAdd5Num <= 0) add5Btn->find("coinBg")->setActive(true);
    returnToolButton(add5Btn);
  }

  auto& tw = engine().tweens();
  for (int i = 0; i < 5; ++i) {
    const float fi = static_cast<float>(i);
    // The cards start 19 apart and land 15 apart, from `stockTopX() - 60` up to exactly
    // `stockTopX()` for the fifth (-60 + 15 * 4 = 0). Each is appended at the back, the end draws
    // are taken from, so the fifth becomes the top card.
    Card* card = createCard({stockTopX() - 60 + 19 * fi, curPosY - 200, 0}, i, static_cast<int>(CardGroup::Draw));
    drawCards.emplace_back(card);
    Node* cn = &card->node();
    cn->setActive(false);
    const Vec3 e = cn->localEuler();
    engine::ComponentRef<Card> ref(card);
    engine::Tween& seq = tw.sequence(cn)
                             .appendInterval(0.1f * fi)
                             .appendCallback([this, cn] {
                               sound("add_card");
                               cn->setActive(true);
                             })
                             .append(tw.rotate(cn, {e.x, e.y, e.z + 360}, 0.4f))
                             .join(tw.jumpLocal(cn, {stockTopX() - 60 + 15 * fi, curPosY, 0}, 200, 1, 0.5f))
                             .join(tw.scale(cn, 1.4f, 0.4f))
                             .insert(0.1f * fi + 0.4f, tw.scale(cn, 1.0f, 0.1f));
    // Only the top card may be clicked, and not before its own flight has ended.
    if (i == 4)
      seq.onComplete([ref] {
        if (Card* c = ref.get()) c->canClick = true;
      });
    track(seq);
  }
  if (offer) ShowPack(1);
  return true;
}

// --- video box ------------------------------------------------------------------------------------

void GameControl::showAdBox() {
  // Appears at most once while `alreadyShowAd` stays set, from level 11, at the moment the stock
  // holds exactly six cards.
  if (!adbox || curLevel < 11 || drawCards.size() != 6 || alreadyShowAd != 0) return;
  alreadyShowAd = 1;
  sound("adbox");
  engine::Effects::spawn(engine(), "Particals/glow1", adbox->parent(), adbox->localPosition());
  adbox->setActive(true);
  adbox->setLocalScale(0);
  // Clicks stay off until the jump has ended, when the last callback turns them on again.
  setInteractable(adbox, false);
  const float f = gameNode->localScale().x;
  auto& tw = engine().tweens();
  track(tw.sequence(adbox)
            .append(tw.scale(adbox, 1.08f * f, 0.2f).setEase(engine::Ease::Linear))
            .append(tw.scale(adbox, 0.88f * f, 0.2f).setEase(engine::Ease::Linear))
            .appendInterval(0.2f)
            .append(tw.jumpLocal(adbox, {-305 * f, -474, 0}, 220, 1, 0.6f).setEase(engine::Ease::Linear))
            .appendCallback([this] { setInteractable(adbox, true); }));
}

void GameControl::Add3Card() {
  // The box's cards slip in just under the stock's bottom card.
  int layer = drawCards.empty() ? 100 : 0;
  // The front of `drawCards` is the bottom card. If its sibling index is 7 the new cards go in at
  // 6; the clamp keeps an index of 0 from becoming -1.
  if (!drawCards.empty())
    if (Card* bottom = drawCards.front().get()) layer = std::max(0, bottom->node().siblingIndex() - 1);
  flyCardsToStock(3, {0, 0, 0}, layer, -1);
}

// Returns where cards added at the bottom should land and reports through `empty` whether the
// stock had none. In that case the +5 button is hidden too, as new cards are about to arrive.
float GameControl::stockBottomX(bool& empty) {
  const int n = static_cast<int>(drawCards.size());
  empty = n == 0;
  if (!empty) return stockX(n, 0);
  add5Btn->setActive(false);
  return stockTopX();
}

// `count` must be at least 1, because the last card's completion is what hides `panel` again. A
// negative `layer` places each card above the present children, and a negative `settleLayer`
// leaves the drawing order alone after the flight.
void GameControl::flyCardsToStock(int count, Vec3 from, int layer, int settleLayer) {
  panel->setActive(true);
  bool empty = false;
  const float tx = stockBottomX(empty);
  auto& tw = engine().tweens();
  for (int k = 0; k < count; ++k) {
    Card* card = createCard(from, layer < 0 ? gameNode->childCount() : layer, static_cast<int>(CardGroup::Draw));
    // Inserting at the front puts each later card beneath the earlier ones. In a stock that was
    // empty, the first card therefore ends up at the back, as the top, and is the one made
    // clickable.
    drawCards.insert(drawCards.begin(), engine::ComponentRef<Card>(card));
    Node* cn = &card->node();
    cn->setActive(false);
    if (empty && k == 0) card->canClick = true;
    // Three cards start at 0.2, 0.4 and 0.6 s; with a 0.6 s jump the last lands at 1.2 s.
    const float start = 0.2f + 0.2f * static_cast<float>(k);
    const Vec3 e = cn->localEuler();
    engine::Tween& seq = tw.sequence(cn)
                             .appendInterval(start)
                             .appendCallback([this, cn, k] {
                               sound("card_flip_" + std::to_string(k + 1));
                               cn->setActive(true);
                             })
                             .append(tw.rotate(cn, {e.x, e.y, e.z + 360}, 0.5f))
                             .join(tw.jumpLocal(cn, {tx, curPosY, 0}, 250, 1, 0.6f))
                             .join(tw.scale(cn, 1.4f, 0.3f))
                             .insert(start + 0.3f, tw.scale(cn, 1.0f, 0.3f));
    // The order changes 0.1 s before landing, while the card is still in the air.
    if (settleLayer >= 0) seq.insertCallback(start + 0.5f, [cn, settleLayer] { cn->setSiblingIndex(settleLayer); });
    if (k == count - 1)
      seq.onComplete([this] {
        panel->setActive(false);
        resetDrawPos();
      });
    track(seq);
  }
}

// --- waste history and undo ------------------------------------------------------------------------

void GameControl::addUndoList(Card* card) {
  if (curLevel < 3) return;
  undoCards.emplace_back(card);
  // The first entry has nothing before it to return to, so the button appears when the second
  // arrives. Testing for exactly 2 keeps later cards from repeating the sound and slide.
  if (undoCards.size() != 2) return;
  sound("show5card");
  undoBtn->setActive(true);
  if (DataManager::GetGameData().freeUndo) slideIn(undoBtn);
}

void GameControl::showUndoTip() {
  freeUndo = true;
  undoBtn->find("freeBg")->setActive(true);
  undoBtn->find("coinBg")->setActive(false);
  if (gameGrade) gameGrade->showUndoTip();
}

bool GameControl::onUndoClick() {
  // Two entries are needed: the last is taken back and the one before it becomes the waste card
  // again. The test comes before payment, so a refused undo costs nothing.
  if (undoCards.size() < 2 || clickNum > 0) return false;
  GameData& data = DataManager::GetGameData();
  if (!freeUndo) {
    if (!payForTool(undoBtn, toolUndoNum, data.tool_back, useUndo_num, undoPrice)) return false;
  }
  TaskManager::DOTask(12, 1, 1);
  sound("undo");

  Card* c = undoCards.back().get();
  auto& tw = engine().tweens();
  if (c) {
    Node* cn = &c->node();
    cn->setAsLastSibling();
    backUpOrDown();
    engine::ComponentRef<Card> ref(c);
    if (c->m_group == static_cast<int>(CardGroup::Draw)) {
      undoHit();
      if (drawCards.empty()) add5Btn->setActive(false);
      // The card returns on top of this one, which must stop being clickable first.
      if (!drawCards.empty())
        if (Card* below = drawCards.back().get()) below->canClick = false;
      drawCards.push_back(ref);
      c->flipBack();
      setInteractable(undoBtn, false);
      track(tw.jumpLocal(cn, {curPosX - 100, curPosY, 0}, 50, 1, 0.4f).onComplete([this, ref] {
        resetDrawPos();
        setInteractable(undoBtn, true);
        if (Card* card = ref.get()) card->canClick = true;
        if (!DataManager::GetGameData().freeUndo) {
          GuideSwitch = true;
          showGreadeTip();
        }
      }));
      if (!data.freeUndo) {
        freeUndo = false;
        if (gameGrade) gameGrade->hideGrade();
        undoBtn->find("freeBg")->setActive(false);
        if (toolUndoNum <= 0) undoBtn->find("coinBg")->setActive(true);
        returnToolButton(undoBtn);
      }
    } else {
      // `m_key` is both the slot in `gameCards` and the index into the level's card list, which is
      // why a level's keys must equal their positions.
      gameCards[static_cast<size_t>(c->m_key)] = ref;
      subOneHit();
      // The returning card covers its neighbours again: each gets it back as a cover, and those
      // already face up are turned down and locked.
      for (const auto& belowRef : c->belowCardLists) {
        Card* b = belowRef.get();
        if (!b) continue;
        b->addAboveCardList(c);
        if (b->m_direction == 1) {
          b->canClick = false;
          b->flipBack();
        }
      }
      setInteractable(undoBtn, false);
      if (isPlusKind(c->m_specialType) && c->m_image) tw.scale(c->m_image, Card::kPlusScale, 0.6f);
      // The level data still holds the card's starting place and angle, so it flies back there.
      const CardData& d = mapData.gameCardList[static_cast<size_t>(c->m_key)];
      tw.rotate(cn, {0, 0, d.rotate}, 0.6f);
      track(tw.jumpLocal(cn, {d.position.x, d.position.y, 0}, 250, 1, 0.6f).onComplete([this, ref] {
        if (Card* card = ref.get()) {
          card->canClick = true;
          if (isArrowKind(card->m_specialType)) card->showJiantou();
          subUsedCard(card);
        }
        setInteractable(undoBtn, true);
      }));
    }
  }
  undoCards.pop_back();
  // The size test at the top leaves at least one entry here. The card is shown again because
  // landing on it had hidden it.
  curCard = undoCards.back();
  if (Card* w = curCard.get()) w->node().setActive(true);
  if (undoCards.size() == 1) undoBtn->setActive(false);
  return true;
}

// When `offNums` is 0 and `offIndex` is positive, the dot row is rebuilt: an `offIndex` of 3
// creates three red dots and sets `hitNums` to 3. Otherwise only `offNums` goes down by one.
void GameControl::undoHit() {
  if (offNums > 0 || offIndex <= 0) {
    offNums -= 1;
    return;
  }
  for (int k = 0; k < offIndex; ++k) {
    Node* dot = world().createNode("dot", dotBg);
    dot->setSize({24, 24});
    dot->addComponent<engine::Image>("ui/combo_dot_red")->setRaycastTarget(false);
    dot->setLocalPosition(Vec3{meterDotX(lastHitType, k), 0, 0});
    hitDotList.push_back(dot);
  }
  hitNums = offIndex;
  offIndex = 0;
  offNums = 0;
}

void GameControl::clearUndoList() {
  undoCards.clear();
  undoBtn->setActive(false);
}

void GameControl::clearUndoListByAdd2Card() {
  engine::logDebug("undo history before the cut: " + std::to_string(undoCards.size()));
  // Keeps just the newest entry, the current waste card: of four entries the first three go.
  // Nothing is left to step back to, so the button is hidden.
  if (undoCards.size() >= 2) undoCards.erase(undoCards.begin(), undoCards.end() - 1);
  undoBtn->setActive(false);
  engine::logDebug("undo history after the cut: " + std::to_string(undoCards.size()));
}

// --- coins, shop and offers -----------------------------------------------------------------------

void GameControl::RefreshCoin() {
  const GameData& data = DataManager::GetGameData();
  coinNum = data.coin;
  setText(coinText, Utils::FormatMoney(coinNum));
  toolAdd5Num = data.tool_add5;
  toolWildNum = data.tool_wild;
  toolUndoNum = data.tool_back;
  for (auto [btn, count] :
       {std::pair{add5Btn, toolAdd5Num}, std::pair{wildBtn, toolWildNum}, std::pair{undoBtn, toolUndoNum}}) {
    // A count of 0 leaves the badges as they are; the switch to the coin price is made where the
    // last tool is spent.
    if (count <= 0) continue;
    btn->find("numBg")->setActive(true);
    setText(btn->find("numBg/Text"), std::to_string(count));
    btn->find("coinBg")->setActive(false);
  }
}

void GameControl::showShop() {
  sound("button");
  WindowFrame::open(shopTemplate, &node(), "GameControl");
}

void GameControl::ShowPack(int index) {
  sound("showpack");
  WindowFrame::open(index == 1 ? "package/5cards" : "package/wildcard", &node(), "GameControl");
}

}  // namespace tarnvale
