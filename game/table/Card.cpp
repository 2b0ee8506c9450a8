/*
 * Runs a single card: its picture and overlays, its turning over, and what a tap does to it. Cards
 * are tied together by above and below lists; a card that leaves calls sendMessage, and a card
 * below that has lost its last cover turns itself with flipCard. clickEvent sends a draw card to
 * flipToCurrent and a playable table card to pickOut, which acts by kind. Waste and undo history
 * live in GameControl and change at once while tweens catch up, so callbacks check a ComponentRef
 * before using a card.
 */
#include "game/table/Card.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Effects.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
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

/// The arrows of an arrow card scroll at this many points a second.
constexpr float kArrowScrollSpeed = 6.0f;
// An arrow past this distance from the centre jumps to the opposite side, so a loop is 300 points
// long and takes 50 seconds at 6 points a second. The two arrows start at -75 and 75, half a loop
// apart.
constexpr float kArrowTravel = 150.0f;
constexpr const char* kBack = "card/pai_bg";

// The colour indexes kSuit directly and must lie in 0 to 4; the callers here test for 1 to 4, as
// element 0 is only a filler. Colour 2 with point 7 gives "card/mei_7".
std::string suitPicture(int color, int point) {
  static const char* const kSuit[] = {"", "card/fang_", "card/mei_", "card/ai_", "card/hei_"};
  return kSuit[color] + std::to_string(point);
}

void setSprite(Node* n, const std::string& path) {
  // Null is accepted so that callers can pass an overlay that was not made for this kind.
  if (!n) return;
  if (auto* img = n->getComponent<engine::Image>()) img->setSprite(path);
}

engine::TweenManager& tweens() { return engine::Engine::current().tweens(); }

Node* overlay(Node* card, const char* name, const std::string& sprite, engine::Vec2 size) {
  Node* n = card->world().createNode(name, card);
  n->setSize(size);
  // The overlay lies on the card and must not catch taps meant for it. It starts hidden; the code
  // that deals or turns the card switches it on.
  n->addComponent<engine::Image>(sprite)->setRaycastTarget(false);
  n->setActive(false);
  return n;
}

// The chain overlay's two clips: a short rattle for a refused tap, and the break.
std::shared_ptr<const engine::AnimationClip> chainShakeClip() {
  // Built once and shared by the chains of all cards. The first and last keys are zero offsets, so
  // the rattle ends where it began.
  static const auto clip = [] {
    engine::AnimationClip c;
    c.name = "chain_shake";
    engine::ClipTrack t;
    t.property = engine::ClipProperty::Position;
    t.relative = true;
    t.keys = {{0, {0, 0, 0}, {}},
              {0.05f, {6, 0, 0}, {}},
              {0.1f, {-6, 0, 0}, {}},
              {0.15f, {4, 0, 0}, {}},
              {0.2f, {0, 0, 0}, {}}};
    c.tracks.push_back(t);
    c.duration = 0.2f;
    return std::make_shared<const engine::AnimationClip>(c);
  }();
  return clip;
}

std::shared_ptr<const engine::AnimationClip> chainBreakClip() {
  static const auto clip = [] {
    engine::AnimationClip c;
    c.name = "break";
    engine::ClipTrack scale;
    scale.property = engine::ClipProperty::Scale;
    scale.keys = {{0, {1, 1, 1}, {}}, {0.15f, {1.3f, 1.3f, 1}, {}}, {0.4f, {1.5f, 1.5f, 1}, {}}};
    engine::ClipTrack alpha;
    alpha.property = engine::ClipProperty::Alpha;
    alpha.keys = {{0, {1, 0, 0}, {}}, {0.4f, {0, 0, 0}, {}}};
    c.tracks = {scale, alpha};
    // Matches the 0.4 second slide at the end of breakChain, whose last callback hides the overlay
    // just as this fade is done.
    c.duration = 0.4f;
    return std::make_shared<const engine::AnimationClip>(c);
  }();
  return clip;
}

}  // namespace

// --- identity and face ----------------------------------------------------------------------

void Card::initCard(int color, int point, int type) {
  m_color = color;
  m_point = point;
  m_specialType = type;
  // Any other colour leaves the picture path alone. Nothing is drawn yet; showFace puts the path
  // on the image.
  if (color >= 1 && color <= 4) imageSrc = suitPicture(color, point);
}

// Makes only the overlay this kind needs, and only when it is not there yet, so calling it again
// adds no second copy.
void Card::makeOverlays(int kind) {
  const engine::Vec2 size = m_image ? m_image->size() : node().size();
  const Overlay o = cardKind(kind).overlay;
  if (o == Overlay::Chain && !m_tieLian) {
    m_tieLian = overlay(&node(), "tieLian", "card/chain", size);
    auto* anim = m_tieLian->addComponent<engine::Animator>();
    anim->addClip(chainShakeClip());
    anim->addClip(chainBreakClip());
  }
  if (o == Overlay::Ice && !m_ice) m_ice = overlay(&node(), "ice", "card/ice", size);
  if (o == Overlay::Arrows && !jiantouBg) {
    jiantouBg = overlay(&node(), "jiantouBg", "card/arrow_bg", size);
    jiantou1 = overlay(&node(), "jiantou1", "card/arrow", {40, 40});
    jiantou2 = overlay(&node(), "jiantou2", "card/arrow", {40, 40});
    jiantou1->setLocalPosition(Vec3{0, -75, 0});
    jiantou2->setLocalPosition(Vec3{0, 75, 0});
  }
}

void Card::setShadow(bool on) {
  if (on && !m_shadow) {
    m_shadow = overlay(&node(), "shadow", "card/shadow", node().size());
    m_shadow->setLocalPosition(Vec3{6, -6, 0});
    // As first sibling the shadow sits behind the card's other children instead of covering them.
    m_shadow->setAsFirstSibling();
  }
  if (m_shadow) m_shadow->setActive(on);
}

void Card::initSpecial(int color, int point, int type) {
  // Has to come first: the chain and arrow steps at the end work on the nodes made here.
  makeOverlays(type);
  m_color = color;
  m_point = point;
  m_specialType = type;
  const CardKind& k = cardKind(type);
  switch (k.picture) {
    case Picture::Suit: initCard(color, point, type); break;
    case Picture::Named:
      // A kind with no colour of its own, marked by 0, keeps the colour it was dealt.
      if (k.colour) m_color = k.colour;
      imageSrc = k.pictureName;
      setSprite(m_image, imageSrc);  // shown from the deal on
      break;
    case Picture::WithRank:
      m_color = k.colour;
      imageSrc = k.pictureName + std::to_string(point);
      break;
    case Picture::WithN:
      if (m_image) m_image->setLocalScale(kPlusScale);
      // The number is the distance from Plus: a type of Plus + 3 puts 3 at the end of the picture
      // name.
      imageSrc = k.pictureName + std::to_string(type - Plus);
      break;
    case Picture::Keep:
      // Chains without picture, double ice and the kinds with no face keep the card's own
      // picture for the whole round.
      break;
  }
  // A chain shows from the deal on, while ice and arrows wait until turnOverAnimation reaches the
  // middle of the turn.
  if (k.overlay == Overlay::Chain && m_tieLian) m_tieLian->setActive(true);
  if (k.overlay == Overlay::Arrows && isRedColor(color)) {
    setSprite(jiantou1, "card/sha_hongxia");
    setSprite(jiantou2, "card/sha_hongxia");
  }
}

engine::Vec3 Card::boardImageScale() const { return isPlusKind(m_specialType) ? kPlusScale : Vec3{1, 1, 1}; }

void Card::showFace() { setSprite(m_image, imageSrc); }

// Narrows the picture to nothing in 0.18 seconds, swaps the sprite while it has no width, then
// widens it for another 0.18, which looks like a card turning over.
void Card::turnOverAnimation(bool toFace) {
  if (!m_image) return;
  auto& tw = tweens();
  // Stops whatever is still animating the picture, so an earlier turn cannot go on pulling at the
  // same width.
  tw.kill(m_image);
  // The width to open to again. It is not always 1, because plus kinds are drawn at kPlusScale.
  const Vec3 full = boardImageScale();
  engine::ComponentRef<Card> self(this);
  tw.sequence(m_image)
      .append(tw.scaleX(m_image, 0, 0.18f))
      .appendCallback([self, toFace] {
        Card* c = self.get();
        if (!c) return;
        if (!toFace) {
          setSprite(c->m_image, kBack);
          return;
        }
        c->showFace();
        const Overlay o = cardKind(c->m_specialType).overlay;
        if (o == Overlay::Ice && c->m_ice) c->m_ice->setActive(true);
        if (o == Overlay::Arrows) {
          const float turn = c->m_specialType == Arrow_Down ? 180.0f : 0.0f;
          for (Node* a : {c->jiantou1, c->jiantou2})
            if (a) a->setLocalEuler({0, 0, turn});
          c->showJiantou();
        }
      })
      .append(tw.scaleX(m_image, full.x, 0.18f));
}

// Returns true when turning face up made the card collect or strike itself off the table, and
// false when it stays. getMessage relies on this to decide whether the card becomes tappable.
bool Card::flipCard() {
  m_direction = 1;
  // Point 0 means no rank has been dealt yet. The card takes a code from the game now and its kind
  // becomes Normal, which is the kind the switch below then sees.
  if (m_point == 0) {
    const int code = game().getCard();
    initCard(codeColor(code), codePoint(code), Normal);
  }
  switch (cardKind(m_specialType).onTurn) {
    case OnTurn::Flip: turnOverAnimation(true); return false;
    case OnTurn::Stay: return false;
    case OnTurn::CollectStock:
      // At this tutorial step the card stays on the table and only its tip is shown.
      if (game().curLevel == 15 && game().gameGrade && game().gameGrade->gradeStep == 0) {
        game().showAdd2CardTip(this);
        return false;
      }
      collectGive();
      return true;
    case OnTurn::CollectCoins: collectCoin(); return true;
    case OnTurn::StrikeFrozen:
      // With no frozen card to strike, the card stays and can be tapped.
      if (!game().findIceCard()) return false;
      hammerPick();
      return true;
    case OnTurn::CallHammer: {
      // The result is an index into gameCards, negative when there is none. The card found is the
      // one removed; this one stays.
      const int h = game().findHumerCard();
      if (h >= 0) game().gameCards[static_cast<size_t>(h)]->hammerPick();
      return false;
    }
  }
  return false;
}

void Card::flipBack() {
  // Recorded even for kinds that do not visibly turn back, since update reads the direction too.
  m_direction = 0;
  if (cardKind(m_specialType).turnsBack) turnOverAnimation(false);
}

// --- covering links ------------------------------------------------------------------------

void Card::addAboveCardList(Card* other) { aboveCardLists.emplace_back(other); }
// The counterpart of addAboveCardList: if A covers B, B belongs in A's below list and A in B's
// above list. sendMessage walks one list and getMessage shortens the other, so a link made on one
// side only breaks the count.
void Card::addBelowCardList(Card* other) { belowCardLists.emplace_back(other); }

void Card::sendMessage() {
  // A copy: a card turned by the message may change the lists of its neighbours.
  const auto below = belowCardLists;
  for (const auto& ref : below)
    if (Card* c = ref.get()) c->getMessage();
}

void Card::getMessage() {
  // The list works as a counter: the first entry goes, whoever sent the message, because the code
  // here only asks whether the list is empty. With three covers, two messages leave one entry and
  // the third starts the turn.
  if (!aboveCardLists.empty()) aboveCardLists.erase(aboveCardLists.begin());
  if (!aboveCardLists.empty()) return;
  engine::ComponentRef<Card> self(this);
  game().after(0.2f, [self] {
    Card* c = self.get();
    // Covered again in the meantime (undo): it stays face down.
    if (!c || !c->aboveCardLists.empty()) return;
    // Only a card that is still on the table becomes tappable; one that collected itself is
    // already fading out.
    if (!c->flipCard()) c->canClick = true;
  });
}

void Card::showJiantou() {
  for (Node* n : {jiantouBg, jiantou1, jiantou2})
    if (n) n->setActive(true);
}

void Card::hideJiantou() {
  for (Node* n : {jiantouBg, jiantou1, jiantou2})
    if (n) n->setActive(false);
}

void Card::update(float dt) {
  // Only a face-up arrow card with its arrows showing needs work each frame.
  if (m_direction != 1 || !isArrowKind(m_specialType) || !jiantou1 || !jiantou1->activeSelf()) return;
  const bool up = m_specialType == Arrow_Up;
  for (Node* a : {jiantou1, jiantou2}) {
    Vec3 p = a->localPosition();
    p.y += (up ? 1.0f : -1.0f) * kArrowScrollSpeed * dt;
    if (up && p.y > kArrowTravel) p.y = -kArrowTravel;
    if (!up && p.y < -kArrowTravel) p.y = kArrowTravel;
    a->setLocalPosition(p);
  }
}

// --- taps -------------------------------------------------------------------------------------

bool Card::clickEvent() {
  // The result is true only when the tap played or drew something; refused taps return false,
  // after a sound and a hint unless the card is simply not tappable.
  if (!canClick) return false;
  GameControl& g = game();
  if (m_group == static_cast<int>(CardGroup::Draw)) {
    if (g.isWildCard()) {
      g.sound("nopick");
      showTipAction2();
      return false;
    }
    // A table card could still be played, so drawing is a missed move. The guide blocks it and
    // points to the move; outside the guide the draw goes ahead, with an undo tip from level 3 on
    // unless freeUndo is set.
    if (g.checkGameCanPick()) {
      g.sound("miss");
      if (g.GuideSwitch) {
        g.showGreadeTip();
        return false;
      }
      if (g.curLevel >= 3 && !DataManager::GetGameData().freeUndo) g.showUndoTip();
    } else if (g.GuideSwitch) {
      g.hideGreadeTip();
      if (g.gameGrade) g.gameGrade->hideGrade();
    }
    g.sound("flip");
    flipToCurrent();
    g.checkUpOrDown();
    return true;
  }
  if (m_group != static_cast<int>(CardGroup::Game)) return false;

  // A chain break sends the waste card back one step; with one history entry and an empty
  // stock there would be nothing left to put on the waste, so such a break is refused.
  const bool chainWithoutWaste =
      cardKind(m_specialType).onPlay == OnPlay::BreakChain &&
      !chainBreakAllowed(static_cast<int>(g.undoCards.size()), static_cast<int>(g.drawCards.size()));
  if (!aboveCardLists.empty() || !g.checkPickCard(this) || chainWithoutWaste) {
    g.sound("nopick");
    showNoPickAction();
    Show70levelTip();
    if (g.GuideSwitch) {
      // A refused tap in the guide is answered with the step that does work: a table card when one
      // can be played, otherwise the draw pile.
      if (g.checkGameCanPick()) g.showGreadeTip();
      else g.showDrawCardTip();
    }
    return false;
  }
  if (g.GuideSwitch) {
    g.hideGreadeTip();
    if (g.gameGrade) g.gameGrade->hideGrade();
  }
  pickOut();
  g.checkUpOrDown();
  return true;
}

// Makes no checks of its own; clickEvent has already ruled out covered cards, unplayable ones and
// chains that cannot be broken.
void Card::pickOut() {
  switch (cardKind(m_specialType).onPlay) {
    case OnPlay::BreakChain: breakChain(); break;
    case OnPlay::Collect: collectGive(); break;
    case OnPlay::ToWaste: playToWaste(); break;
  }
}

void Card::playToWaste() {
  GameControl& g = game();
  auto& tw = tweens();
  Node* self = &node();
  canClick = false;
  // Sent before the flight, so cards that are now uncovered begin their 0.2 second wait at once
  // and not after the landing.
  sendMessage();
  if (isArrowKind(m_specialType)) hideJiantou();
  // Taken before curCard is replaced below, so that the landing callback can hide the card this
  // one comes to lie on.
  engine::ComponentRef<Card> old = g.curCard;

  // Upright again: a card tilted past 180 turns back to 0, the others spin a full turn
  // toward the side they lie on.
  float z = std::fmod(self->localEuler().z, 360.0f);
  // fmod keeps the sign, so a tilt of -10 becomes 350 here and turns on to 0. A tilt of 10 goes to
  // 360 on the right half of the table and to -360 on the left.
  if (z < 0) z += 360.0f;
  self->setLocalEuler({self->localEuler().x, self->localEuler().y, z});
  const float targetZ = z > 180.0f ? 0.0f : (self->localPosition().x > 0 ? 360.0f : -360.0f);
  tw.rotate(self, {0, 0, targetZ}, 0.56f);
  setShadow(true);
  self->setAsLastSibling();
  tw.sequence(self).append(tw.scale(self, 1.15f, 0.25f)).append(tw.scale(self, 1.0f, 0.25f));
  // Undoes the enlargement initSpecial gave a plus picture, over the same 0.6 seconds as the
  // flight.
  if (isPlusKind(m_specialType) && m_image) tw.scale(m_image, Vec3{1, 1, 1}, 0.6f);

  // Counts cards in flight: raised here and lowered in the landing callback.
  g.clickNum += 1;
  const Vec3 p = self->localPosition();
  // The jump's height grows with the card's height above the waste. With p.y at 200 and curPosY at
  // -300 it is 750 / 1.7, about 441.
  const float power = (p.y + 250.0f - g.curPosY) / 1.7f;
  engine::ComponentRef<Card> me(this);
  GameControl* gp = &g;
  g.track(tw.jumpLocal(self, g.wastePos(), power, 1, 0.6f).setEase(engine::Ease::Linear).onComplete([gp, me, old] {
    if (Card* o = old.get()) o->node().setActive(false);
    if (Card* c = me.get()) c->setShadow(false);
    gp->clickNum -= 1;
  }));
  // The waste changes now, not on landing. breakChain can therefore meet a current card that is
  // still in the air, and finishes its flight first.
  g.curCard = me;
  g.pickOut(m_key);
  g.onHit(m_color);
  g.addUndoList(this);
}

void Card::collectGive() { collectSelf(&GameControl::add2Card); }

void Card::collectCoin() { collectSelf(&GameControl::addCoinCard); }

// Shared by both collecting kinds; the member pointer picks the reward. The card goes to neither
// the waste nor the undo history, and after the 0.4 second animation it is destroyed and the
// history is cleared.
void Card::collectSelf(void (GameControl::*reward)(engine::Vec3)) {
  GameControl& g = game();
  auto& tw = tweens();
  Node* self = &node();
  canClick = false;
  sendMessage();
  g.pickOut(m_key);
  (g.*reward)(self->localPosition());
  GameControl* gp = &g;
  g.track(tw.sequence(self)
              .append(tw.scale(self, 1.2f, 0.2f))
              .append(tw.fadeTree(self, 0, 0.2f))
              .appendCallback([gp, self] {
                self->destroy();
                gp->clearUndoListByAdd2Card();
              }));
}

// The chained card stays on the table and loses its chain, while the current waste card is thrown
// at it and destroyed. No message is sent, because the cards underneath are still covered.
void Card::breakChain() {
  GameControl& g = game();
  auto& tw = tweens();
  Card* w = g.curCard.get();
  // From here on the card counts as kind Normal, so the next tap no longer meets a chain.
  m_specialType = Normal;
  canClick = true;
  g.sound("throw");

  if (w) {
    Node* wn = &w->node();
    // A waste card still landing finishes its landing first.
    tw.kill(wn, true);
    const Vec3 start = wn->localPosition();
    const Vec3 target = node().localPosition();
    const Vec3 e = wn->localEuler();
    engine::ComponentRef<Card> chained(this);
    GameControl* gp = &g;
    // The throw takes 1.4 seconds: 0.3 rising, 0.5 flying to the chain, 0.2 going past it, then
    // 0.4 sliding off to the left. The chain breaks after the first second. The angles are all
    // measured from the starting tilt, so they must keep growing (720, 1008, 1808) for the spin to
    // continue in one direction.
    g.track(tw.sequence(wn)
                .append(tw.scale(wn, 1.2f, 0.3f))
                .join(tw.moveLocal(wn, {start.x, start.y + 250, start.z}, 0.3f))
                .join(tw.rotate(wn, {e.x + 80, e.y, e.z}, 0.3f))
                .append(tw.moveLocal(wn, {target.x, target.y, start.z}, 0.5f))
                .join(tw.rotate(wn, {e.x + 80, e.y, e.z + 720}, 0.5f))
                .append(tw.moveLocalX(wn, target.x + 80, 0.2f))
                .join(tw.rotate(wn, {e.x + 80, e.y, e.z + 1008}, 0.2f))
                .appendCallback([gp, chained] {
                  gp->sound("tielian");
                  if (Card* c = chained.get(); c && c->m_tieLian)
                    if (auto* anim = c->m_tieLian->getComponent<engine::Animator>()) anim->play("break");
                })
                .append(tw.moveLocalX(wn, target.x - 600, 0.4f))
                .join(tw.rotate(wn, {e.x + 80, e.y, e.z + 1808}, 0.4f))
                .appendCallback([chained, wn] {
                  if (Card* c = chained.get(); c && c->m_tieLian) c->m_tieLian->setActive(false);
                  // The thrown card has left the undo history by now, so nothing brings it back.
                  wn->destroy();
                }));
  }

  // The waste goes back one step at once.
  if (!chainBreakDrawsFromStock(static_cast<int>(g.undoCards.size()))) {
    // This branch needs at least two entries, because back() is read right after the pop. With A
    // then B in the history, B is dropped and A becomes the waste again; A was hidden when B
    // landed on it, so it has to be switched on.
    g.undoCards.pop_back();
    g.curCard = g.undoCards.back();
    if (Card* prev = g.curCard.get()) prev->node().setActive(true);
  } else {
    if (!g.undoCards.empty()) g.undoCards.pop_back();
    if (!g.drawCards.empty()) {
      // The top stock card enters the history before drawFlipCard runs, the same order as in
      // flipToCurrent.
      g.undoCards.push_back(g.drawCards.back());
      g.drawFlipCard();
    }
  }
}

void Card::flipToCurrent() {
  GameControl& g = game();
  canClick = false;
  // Brought to the front so that the card is drawn over its siblings on its way to the waste.
  node().setAsLastSibling();
  m_direction = 1;
  g.showAdBox();
  g.addUndoList(this);
  g.offHit();
  g.drawFlipCard();
}

// --- hints and refusals -------------------------------------------------------------------------

void Card::showNoPickAction() {
  const CardKind& k = cardKind(m_specialType);
  if (k.overlay == Overlay::Chain) {
    if (m_tieLian)
      if (auto* anim = m_tieLian->getComponent<engine::Animator>()) anim->play("chain_shake");
    return;
  }
  // isShake stays set until the running shake completes, so quick repeated taps do not start
  // overlapping ones.
  if (!k.wiggles || isShake) return;
  isShake = true;
  // Arrows are children of the card and not of the picture, so an arrow card shakes as a whole to
  // keep them together.
  Node* target = isArrowKind(m_specialType) ? &node() : m_image;
  if (!target) return;
  engine::ComponentRef<Card> self(this);
  tweens().shakePosition(target, 0.3f, {15, 15, 0}, 15, 80, true).onComplete([self] {
    if (Card* c = self.get()) c->isShake = false;
  });
}

void Card::showTipAction() {
  if (!cardKind(m_specialType).wiggles || isShake || !m_image) return;
  isShake = true;
  const float angle = engine::Engine::current().random().range(30.0f, 40.0f);
  engine::ComponentRef<Card> self(this);
  tweens().punchRotation(m_image, {0, 0, angle}, 0.7f, 6, 1).setEase(engine::Ease::Linear).onComplete([self] {
    if (Card* c = self.get()) c->isShake = false;
  });
}

// A gentler shake than the refusal's, 6 points against 15, and on the picture alone.
void Card::showTipAction2() {
  if (!cardKind(m_specialType).wiggles || isShake || !m_image) return;
  isShake = true;
  engine::ComponentRef<Card> self(this);
  tweens().shakePosition(m_image, 0.4f, {6, 6, 0}, 10, 50, true).onComplete([self] {
    if (Card* c = self.get()) c->isShake = false;
  });
}

void Card::Show70levelTip() {
  GameControl& g = game();
  if (g.curLevel != 70) return;
  const Card* waste = g.curCard.get();
  // Shown only when the ranks are neighbours, so a player whose ranks did not match is not told
  // about colours.
  if (waste && ranksAdjacent(m_point, waste->m_point)) Utils::showNoPick("You should match same color cards.");
}

// --- hammers, arrows, removal -------------------------------------------------------------------

void Card::hammerPick() {
  GameControl& g = game();
  Node* self = &node();
  canClick = false;
  sendMessage();
  g.pickOut(m_key);
  g.hummerCard(self->localPosition());
  // The struck card leaves without a history entry and is about to be destroyed, so the earlier
  // undo steps are dropped.
  g.clearUndoListByAdd2Card();
  g.track(tweens().fadeTree(self, 0, 0.2f).onComplete([self] { self->destroy(); }));
}

void Card::rankChanged() {
  // Cards outside the four suits keep their own picture when the rank moves.
  if (m_color >= 1 && m_color <= 4) imageSrc = suitPicture(m_color, m_point);
  showFace();
}

void Card::upper() {
  if (m_direction != 1) return;
  m_point = steppedRank(m_point, 1, true);
  rankChanged();
}

void Card::down() {
  m_point = steppedRank(m_point, -1, m_direction == 1);
  rankChanged();
}

// Takes the card out of the game's records at once but keeps its links until the animation is
// over: with tt at 0.3, the effect plays at 0.3 seconds and the cards below are released at 0.9. A
// different tt for each card staggers a group.
void Card::removeOut(float tt) {
  GameControl& g = game();
  auto& tw = tweens();
  Node* self = &node();
  g.pickOut(m_key);
  engine::ComponentRef<Card> me(this);
  GameControl* gp = &g;
  g.track(tw.sequence(self)
              .appendInterval(tt)
              .appendCallback([gp, self] {
                engine::Effects::spawn(engine::Engine::current(), "Particals/zhuaheng", self, {});
                gp->sound("remove");
              })
              .appendInterval(0.4f)
              .append(tw.fadeTree(self, 0, 0.2f))
              .appendCallback([me, self] {
                // Has to precede the destroy, since the list of cards below belongs to this
                // component.
                if (Card* c = me.get()) c->sendMessage();
                self->destroy();
              }));
}

}  // namespace tarnvale
