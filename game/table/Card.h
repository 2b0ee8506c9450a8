// One card on the table (board, stock or waste): its kind, suit, rank and face, its
// covering links, and what a tap or a turn does to it. The node tree of a card is made by
// GameControl::createCard; the card reaches its round through the controller that made it.
// Depends on the engine's nodes, tweens and widgets.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/table/CardTypes.h"
#include "game/table/TableRules.h"

namespace tarnvale {

class GameControl;

class Card : public engine::Component {
 public:
  /// Picture scale of a double-rank card lying on the board.
  static constexpr engine::Vec3 kPlusScale{1.2872341f, 1.3239436f, 1};

  int m_key = 0;  ///< board index; unused for stock cards
  int m_id = 0;
  int m_point = 0;  ///< 1..13; 0 = not chosen yet
  int m_specialType = CardSpecial::Normal;
  int m_direction = 0;  ///< 0 face down, 1 face up
  int m_color = 1;
  int m_group = static_cast<int>(CardGroup::Game);
  /// Flying into the stock as a reward, or frozen with a hammer on its way: scans leave it alone.
  bool m_jumping = false;
  engine::Node* m_image = nullptr;    ///< face or back picture (the tap target)
  engine::Node* m_shadow = nullptr;   ///< on only while the card flies to the waste
  engine::Node* m_tieLian = nullptr;  ///< chain overlay, clips "break" and "chain_shake"
  engine::Node* m_ice = nullptr;
  engine::Node* jiantou1 = nullptr;
  engine::Node* jiantou2 = nullptr;
  engine::Node* jiantouBg = nullptr;
  bool canClick = false;
  /// Board cards still lying on this one; only the count matters.
  std::vector<engine::ComponentRef<Card>> aboveCardLists;
  /// Board cards this one lies on.
  std::vector<engine::ComponentRef<Card>> belowCardLists;
  std::string imageSrc;  ///< face picture
  bool isShake = false;

  /// The round that made the card.
  GameControl& game() const { return *game_; }
  void setGame(GameControl* game) { game_ = game; }
  CardFace face() const { return {m_specialType, m_color, m_point}; }
  bool isBoard() const { return m_group == static_cast<int>(CardGroup::Game); }

  /// Sets suit, rank and kind; suits 1..4 take their suit picture as imageSrc (not shown yet).
  void initCard(int color, int point, int type);
  /// initCard plus what each special kind looks like from the deal on.
  void initSpecial(int color, int point, int type);
  /// Turns the card face up. Returns true when turning it collected or used it (+2, coin,
  /// hammer cards), so that it must not become tappable.
  bool flipCard();
  void flipBack();
  void addAboveCardList(Card* other);
  void addBelowCardList(Card* other);
  /// Tells every card below that one cover is gone.
  void sendMessage();
  /// One covering card has gone; the last one turns this card up 0.2 s later.
  void getMessage();
  void setCardGroup(int group) { m_group = group; }
  void showJiantou();
  void hideJiantou();

  /// A tap on the card. Returns false when the tap was refused or ignored.
  bool clickEvent();
  /// Plays the card (a board card that passed the match rule, a +2 card or a chained card).
  void pickOut();
  /// The tapped top stock card becomes the waste card.
  void flipToCurrent();
  void showNoPickAction();
  void showTipAction();
  void showTipAction2();
  void Show70levelTip();
  /// Uses this hammer on the first face-up frozen card.
  void hammerPick();
  void upper();
  void down();
  /// Takes this board card off the board (win-streak bonus), fading it `tt` s later.
  void removeOut(float tt);

  /// Makes the overlays a card of `kind` shows (chain, ice, arrows); plain cards have none,
  /// so a round carries only the nodes it draws.
  void makeOverlays(int kind);
  /// The drop shadow of a card in flight.
  void setShadow(bool on);
  /// The face picture for the current suit and rank, as the turn-over shows it.
  void showFace();
  /// Scale of the picture while the card lies on the board.
  engine::Vec3 boardImageScale() const;

  void update(float dt) override;

 private:
  void collectGive();
  void collectCoin();
  /// A card that collects itself when turned (+2, coin): leaves the board, pays `reward`, fades out.
  void collectSelf(void (GameControl::*reward)(engine::Vec3));
  void breakChain();
  void playToWaste();
  void turnOverAnimation(bool toFace);
  void rankChanged();

  GameControl* game_ = nullptr;
};

}  // namespace tarnvale
