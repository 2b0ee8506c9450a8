// Plays: the match rule, a card leaving the board, the combo meter and its rewards, the
// score and coin effects of a play, and the hints of guided play.
#include <algorithm>

#include "engine/Engine.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/missions/TaskManager.h"
#include "game/records/DataManager.h"
#include "game/table/CardKinds.h"
#include "game/table/GameControl.h"
#include "game/tutorial/GameGrade.h"
#include "uikit/Utils.h"

namespace tarnvale {
namespace {

using engine::Node;
using engine::Vec3;
using namespace CardSpecial;

// Raycasts are turned off so that coins, dots and arrows do not catch taps meant for the cards
// beneath. The caller places the node and sees to its removal.
Node* picture(engine::World& w, const char* name, Node* parent, const std::string& sprite, engine::Vec2 size) {
  Node* n = w.createNode(name, parent);
  n->setSize(size);
  n->addComponent<engine::Image>(sprite)->setRaycastTarget(false);
  return n;
}

}  // namespace

// --- the match rule and leaving the board ------------------------------------------------------

bool GameControl::checkPickCard(const Card* card1) const {
  const Card* waste = curCard.get();
  if (!card1 || !waste) return false;
  // The qualifier is needed: without it the name would find this member function instead of the
  // free function that compares two faces.
  return tarnvale::checkPickCard(card1->face(), waste->face());
}

// Empties a card's slot once it leaves the board and starts the win when no card is left. The
// guide step comes before the key check, so it runs even for a key outside the board.
void GameControl::pickOut(int key) {
  if (gameGrade && gameGrade->showGrade(false)) {
    gamePanel->setActive(true);
    gamePanel->setAsLastSibling();
    after(0.6f, [this] {
      if (gameGrade) gameGrade->showGrade(true);
    });
  }
  if (key < 0 || key >= static_cast<int>(gameCards.size())) return;
  auto& slot = gameCards[static_cast<size_t>(key)];
  // The colour has to be read before the slot is cleared on the next line. Only Normal cards count
  // towards the task.
  if (Card* c = slot.get(); c && c->m_specialType == Normal) TaskManager::DOTask(c->m_color, 1, 1);
  // The slot is emptied, not erased, so the keys of the remaining cards do not shift.
  slot = {};
  const bool empty = std::none_of(gameCards.begin(), gameCards.end(), [](const auto& r) { return alive(r); });
  if (empty && !won_) {
    // won_ lets showWin be scheduled only once, even if pickOut is called again on an empty board.
    won_ = true;
    panel->setActive(true);
    after(0.8f, [this] { showWin(); });
  }
}

// Tells whether any board card can be played on the waste card. It does not stop at the first hit,
// because every playable card should show its tip, unless GuideSwitch is on.
bool GameControl::checkGameCanPick() {
  bool any = false;
  for (const auto& ref : gameCards) {
    Card* c = ref.get();
    if (!c || c->m_direction != 1 || !c->aboveCardLists.empty() || c->m_jumping || !checkPickCard(c)) continue;
    any = true;
    if (!GuideSwitch) c->showTipAction();
  }
  return any;
}

// Applies the same test as checkGameCanPick, but returns the first match in board order and shows
// no tip. Null means that nothing on the board can be played.
Card* GameControl::GetCanPickCard() {
  for (const auto& ref : gameCards) {
    Card* c = ref.get();
    if (c && c->m_direction == 1 && c->aboveCardLists.empty() && !c->m_jumping && checkPickCard(c)) return c;
  }
  return nullptr;
}

void GameControl::checkUpOrDown() { stepArrowCards(true); }

void GameControl::backUpOrDown() { stepArrowCards(false); }

// The sign of rankStep gives the direction and forward says whether to follow or reverse it. A
// card with step -1 goes down after a move (false == true fails) and up again on undo (false ==
// false holds). Cards in flight and kinds without a step are skipped.
void GameControl::stepArrowCards(bool forward) {
  for (const auto& ref : gameCards) {
    Card* c = ref.get();
    const int step = c ? cardKind(c->m_specialType).rankStep : 0;
    if (!c || c->m_jumping || step == 0) continue;
    // An up-arrow card goes up after a move; undoing the move takes it back down.
    if ((step > 0) == forward) c->upper();
    else c->down();
  }
}

// --- the combo meter ------------------------------------------------------------------------

void GameControl::onHit(int color) {
  // Two counters grow here: matchNums is the length of the current run, which offHit resets, and
  // hitNums is the filling of the meter, which also resets when the meter is full.
  missNum = 0;
  hitNums += 1;
  matchNums += 1;
  sound(matchSoundName(matchNums));
  // Must come after matchNums is raised, as the run length is the payment: the third match in a
  // row pays 3.
  addGold();
  if (Card* c = curCard.get()) getHitCoin(c->node().localPosition());
  updataScore();
  if (curLevel == 1) return;
  // The dot has to be added while hitType is still the kind being filled, because its position
  // depends on it.
  addDot(color);
  if (hitNums < hitKindInfo(hitType).need) return;

  clearDots();
  hitNums = 0;
  offIndex = 0;
  offNums = 0;
  // The filled kind is kept in a local, since hitType moves on to the next meter below while the
  // reward is paid 0.2 s later.
  const int full = hitType;
  TaskManager::DOTask(11, 1, 1);
  lastHitType = full;
  // Guided level 2 fixes the order of the meters: at gradeStep 5 the next one is kind 1 and the
  // step becomes 6, and from 6 on it is kind 2. Below 5 the choice is random, as on other levels.
  if (curLevel == 2 && gameGrade) {
    int& g = gameGrade->gradeStep;
    if (g == 5) {
      hitType = 1;
      g = 6;
    } else if (g >= 6) {
      hitType = 2;
    } else {
      hitType = engine().random().rangeInclusive(0, 2);
    }
  } else {
    hitType = engine().random().rangeInclusive(0, 2);
  }
  showHitType();
  auto& tw = engine().tweens();
  track(tw.sequence(hitReward)
            .append(tw.scale(hitReward, 1.1f, 0.2f))
            .appendCallback([this, full] { payMeterReward(full); })
            .appendInterval(0.2f)
            .append(tw.scale(hitReward, 1.0f, 0.1f)));
}

// Kind 0 gives a wild card, kind 1 a plain stock card and any other kind coins.
void GameControl::payMeterReward(int kind) {
  sound(hitKindInfo(kind).rewardSound);
  if (kind == 0) {
    addWildCard();
  } else if (kind == 1) {
    add1Card();
    // onHit sets the step to 6 before this delayed call runs, so the message can already appear
    // for the meter filled at step 5.
    if (curLevel == 2 && gameGrade && gameGrade->gradeStep == 6)
      gameGrade->showGrade_Combo("You won the Card Combo reward!");
  } else {
    addCoin();
  }
}

void GameControl::addDot(int color) {
  Node* dot = picture(world(), "dot", dotBg, isRedColor(color) ? "ui/combo_dot_red" : "ui/combo_dot_black", {24, 24});
  // The list's size before the push is the new dot's index, so the first dot takes place 0.
  dot->setLocalPosition(Vec3{meterDotX(hitType, static_cast<int>(hitDotList.size())), 0, 0});
  hitDotList.push_back(dot);
}

// Ends a run of matches. With three dots on the meter, offIndex becomes 3 and the meter is
// emptied; a further call finds no dots and raises offNums to 1. On level 1, which has no meter,
// only the run is reset.
void GameControl::offHit() {
  matchNums = 0;
  if (curLevel == 1) return;
  if (hitDotList.empty()) {
    offNums += 1;
  } else {
    // Read the size before clearDots, or the number of lost dots is gone.
    offIndex = static_cast<int>(hitDotList.size());
    clearDots();
    offNums = 0;
    hitNums = 0;
  }
  hitGuang->setActive(false);
}

void GameControl::setHitType() { setHitType(engine().random().rangeInclusive(0, 2)); }

void GameControl::showHitType() {
  if (auto* img = dotBg->getComponent<engine::Image>()) {
    img->setSprite(dotBgSf[static_cast<size_t>(hitType)]);
    // The size is set after the sprite, since it is taken from the picture now shown.
    img->setNativeSize();
  }
  if (auto* img = hitReward->getComponent<engine::Image>()) {
    img->setSprite(rewardSf[static_cast<size_t>(hitType)]);
    img->setNativeSize();
  }
  // Each kind's ring sits at its own x: the meters are of different lengths.
  const Vec3 at = hitReward->localPosition();
  hitReward->setLocalPosition(Vec3{meterRewardX(hitType), at.y, at.z});
}

// tt is used as an index into the sprite lists by showHitType, so it must be a valid kind; the
// random choice uses 0 to 2.
void GameControl::setHitType(int tt) {
  lastHitType = hitType;
  hitType = tt;
  showHitType();
}

// Takes one hit back from the meter together with its dot. At zero it does nothing, so hitNums
// cannot go negative; the run length and the coins are not touched.
void GameControl::subOneHit() {
  if (hitNums <= 0) return;
  hitNums -= 1;
  if (!hitDotList.empty()) {
    hitDotList.back()->destroy();
    hitDotList.pop_back();
  }
}

// --- score and coins of a play ------------------------------------------------------------------

void GameControl::addGold() {
  // Score and coins are credited at once; the small falling coins below are only for show.
  scoreNum += matchNums;
  totalMatchNum += matchNums;
  auto& tw = engine().tweens();
  const int n = matchNums;
  Node* parent = coinAddObj->parent() ? coinAddObj->parent() : &node();
  const std::string sprite = coinAddObj->getComponent<engine::Image>()
                                 ? coinAddObj->getComponent<engine::Image>()->sprite()
                                 : std::string("ui/coin");
  for (int i = 0; i < n; ++i) {
    // The gap shrinks for long runs so that a burst stays within half a second: 3 coins are 0.1 s
    // apart, 10 coins 0.05 s, with the last at 0.8 s.
    const float delay = std::min(0.5f / static_cast<float>(n), 0.1f) * static_cast<float>(i) + 0.35f;
    tw.delayedCall(
        delay,
        [this, parent, sprite] {
          Node* c = picture(world(), "coinAdd", parent, sprite, {30, 30});
          const Vec3 p = coinAddObj->localPosition();
          c->setLocalPosition(Vec3{p.x + engine().random().range(-5.0f, 5.0f), p.y, p.z});
          engine().tweens().moveLocalY(c, p.y - 80, 0.3f).onComplete([c] { c->destroy(); });
        },
        &node());
  }
  tw.delayedCall(
      0.35f, [this] { sound(matchNums > 3 ? "add_gold_more3" : "add_gold"); }, &node());
}

// Flies one coin from the board to the counter. It does not change totalMatchNum: the caller has
// to add the amount itself, and worth only feeds the earned text on landing.
void GameControl::flyCoin(Vec3 from, float delay, float scaleTime, int worth, int heightMin, int heightMax) {
  auto& rnd = engine().random();
  auto& tw = engine().tweens();
  Node* c = picture(world(), "coin", gameNode, "ui/coin", {50, 50});
  c->setLocalPosition(from);
  // The coin exists from the start but stays invisible until its delay has passed.
  c->setAlpha(0);
  const float s = rnd.range(0.6f, 1.2f);
  // The coin counter, wherever the screen shape put it, in board space. The burst still
  // draws its old spread and hop from the round's random source, so a seeded round deals
  // the very same cards; the spread now only varies where the coin leaves from.
  Node* counter = coinText->parent() ? coinText->parent() : coinText;
  // Going through world space makes this work whatever parent the counter has.
  const engine::Vec2 at = gameNode->worldToLocal(counter->worldPosition().xy());
  const float spreadX = rnd.range(-400.0f, 400.0f);
  rnd.range(-550.0f, -350.0f);
  const Vec3 to{at.x - 75, at.y, 0};  // the counter's coin icon
  const float height = static_cast<float>(rnd.rangeInclusive(heightMin, heightMax)) * 0.3f;
  // The spread of up to 400 either way is cut to 5 percent, so the start shifts by at most 20.
  c->setLocalPosition(Vec3{from.x + spreadX * 0.05f, from.y, from.z});
  tw.sequence(c)
      .insert(delay, tw.fade(c, 1, 0.2f))
      .insert(delay, tw.scale(c, s, scaleTime))
      .insert(delay, tw.jumpLocal(c, to, height, 1, 0.6f).setEase(engine::Ease::Linear))
      .appendCallback([this, c, worth] {
        coinLanded(worth);
        c->destroy();
      });
}

void GameControl::coinLanded(int worth) {
  // Once the round has been paid out, coins still in the air are ignored, or they would bring the
  // earned text back.
  if (roundCoinsPaid_ || worth <= 0 || !earnedText) return;
  landedCoins += worth;
  earnedText->setActive(true);
  if (auto* t = earnedText->getComponent<engine::Text>()) t->setText("+" + Utils::FormatMoney(landedCoins));
  auto& tw = engine().tweens();
  // A punch cut short leaves the text at an odd scale, so the old one is killed and the scale
  // reset before the next begins.
  tw.kill(earnedText);
  earnedText->setLocalScale(1);
  tw.punchScale(earnedText, {0.25f, 0.25f, 0}, 0.2f, 4, 0.5f);
}

void GameControl::roundCoinsPaid() {
  // The result screen has credited the round's coins; the counter shows the new balance.
  roundCoinsPaid_ = true;
  landedCoins = 0;
  if (earnedText) earnedText->setActive(false);
  if (auto* t = coinText->getComponent<engine::Text>()) t->setText(Utils::FormatMoney(DataManager::GetGameData().coin));
}

// One coin of worth 1 per match in the run, which adds up to what addGold credited.
void GameControl::getHitCoin(Vec3 pos) {
  for (int i = 0; i < matchNums; ++i) flyCoin(pos, 0, 0.5f, 1, 450, 649);
}

// Ten coins of worth 2 make up the 20 credited here.
void GameControl::addCoin() {
  totalMatchNum += 20;
  auto& rnd = engine().random();
  for (int i = 0; i < 10; ++i) flyCoin({-20, 540, 0}, rnd.range(0.1f, 0.4f), 0.5f, 2, 450, 649);
}

// --- reward cards into the stock ----------------------------------------------------------------

void GameControl::add1Card() { putRewardCard(false); }
void GameControl::addWildCard() { putRewardCard(true); }

// Inserts the card at once, though it is still flying, so the stock's size counts it from the
// start. In a stock of five with p = 2 the new card takes index 2 and the old top moves from 4 to
// 5, still the top.
void GameControl::putRewardCard(bool wild) {
  addCarding += 1;
  const int n = static_cast<int>(drawCards.size());
  const bool wasEmpty = n == 0;
  int p = 0;
  int layer = 0;
  float tx = stockTopX();
  if (wasEmpty) {
    add5Btn->setActive(false);
  } else {
    p = engine().random().range(0, n);
    // One layer below the card at p, and never less than 0. The layer is applied at 1.0 s of the
    // 1.2 s flight, so the card slides in behind its neighbour.
    if (Card* at = drawCards[static_cast<size_t>(p)].get()) layer = std::max(0, at->node().siblingIndex() - 1);
    tx = stockX(n, p);
  }
  Card* card = createCard({8, 500, 0}, gameNode->childCount(), static_cast<int>(CardGroup::Draw));
  Node* cn = &card->node();
  cn->setLocalScale(0);
  if (wild) card->initSpecial(1, 1, Wild);
  drawCards.insert(drawCards.begin() + p, engine::ComponentRef<Card>(card));
  // Marks the card as in flight until it lands; the completion step clears the mark.
  card->m_jumping = true;
  auto& tw = engine().tweens();
  const Vec3 e = cn->localEuler();
  engine::ComponentRef<Card> ref(card);
  tw.sequence(cn)
      .append(tw.scale(cn, 1.5f, 0.2f))
      .append(tw.scale(cn, 1.3f, 0.2f))
      .append(tw.moveLocal(cn, {tx, curPosY, 0}, 0.8f))
      .join(tw.rotate(cn, {e.x, e.y, e.z + 360}, wild ? 0.6f : 0.5f))
      .join(tw.scale(cn, 1.0f, 0.6f))
      .insertCallback(1.0f, [cn, layer] { cn->setSiblingIndex(layer); })
      .onComplete([this, ref, wasEmpty] {
        // The card may have been destroyed on the way, yet the layout and the addCarding count
        // must be settled in either case.
        if (Card* c = ref.get()) {
          if (wasEmpty) c->canClick = true;
          c->m_jumping = false;
        }
        resetDrawPos();
        addCarding -= 1;
      });
}

// --- hints of guided play ------------------------------------------------------------------------

void GameControl::clearArrows() {
  // The bobbing tweens loop forever, so they are stopped before the arrows they move are
  // destroyed.
  for (auto& h : jiantouTweenList) h.kill();
  for (Node* a : jiantouList) a->destroy();
  jiantouTweenList.clear();
  jiantouList.clear();
}

void GameControl::showGreadeTip() {
  // Each refused tap points again; the arrows of the last one go first.
  clearArrows();
  int arrows = 0;
  for (const auto& ref : gameCards) {
    Card* c = ref.get();
    if (!c || c->m_direction != 1 || c->m_jumping || !c->aboveCardLists.empty() || !checkPickCard(c)) continue;
    // Each playable card is brought to the front, which is what the panel's position below relies
    // on.
    c->node().setAsLastSibling();
    addJianTou(c->node().localPosition());
    ++arrows;
  }
  if (arrows == 0) return;
  gamePanel->setActive(true);
  gamePanel->setColor(engine::Color::black(0.2f));
  // Places the dark panel right behind the raised cards: with 30 children and 2 arrows it gets
  // index 27, and the cards keep 28 and 29.
  gamePanel->setSiblingIndex(gameNode->childCount() - 1 - arrows);
}

void GameControl::showDrawCardTip() {
  clearArrows();
  gamePanel->setActive(true);
  // The panel goes to the front first and the top stock card after it, so that the card stays
  // above the panel.
  gamePanel->setAsLastSibling();
  if (drawCards.empty()) return;
  if (Card* top = drawCards.back().get()) {
    addJianTou(top->node().localPosition());
    top->node().setAsLastSibling();
  }
}

// The arrow bobs between 120 and 130 above pos without end, so its handle is stored for
// clearArrows to stop it.
void GameControl::addJianTou(Vec3 pos) {
  auto& tw = engine().tweens();
  Node* arrow = picture(world(), "jiantou", actionNode, "ui/hint_arrow", {60, 80});
  arrow->setLocalPosition(Vec3{pos.x, pos.y + 130, 0});
  arrow->setAlpha(0);
  tw.fade(arrow, 1, 0.3f);
  engine::Tween& bob = tw.sequence(arrow)
                           .append(tw.moveLocalY(arrow, pos.y + 120, 0.6f))
                           .append(tw.moveLocalY(arrow, pos.y + 130, 0.6f))
                           .setLoops(-1);
  jiantouList.push_back(arrow);
  jiantouTweenList.push_back(bob.handle());
}

void GameControl::hideGreadeTip() {
  gamePanel->setColor(engine::Color::black(0));
  clearArrows();
  // Levels 1 and 2 leave here with GuideSwitch unchanged. Later levels turn it off when the undo
  // gift is first recorded, after the free wild of level 5, and in any case above level 10.
  if (curLevel < 3) return;
  GameData& data = DataManager::GetGameData();
  if (!data.freeUndo) {
    data.freeUndo = true;
    DataManager::SetGameData();
    GuideSwitch = false;
  }
  if (curLevel == 5 && freeWild) {
    freeWild = false;
    GuideSwitch = false;
  }
  if (curLevel > 10) GuideSwitch = false;
}

}  // namespace tarnvale
