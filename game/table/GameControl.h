// The round controller of "GameScene": builds the round from its level file, plays it by
// the table's rules (plays, combo meter, stock and its tools, special cards, win and the
// win-streak bonus) and drives every step on the engine's tweens and timers. One per
// round, on the scene's root node; cards and the round's windows reach it through
// ConstValue::gameControl. Depends on the engine, the records, the missions, the in-round
// guide, the sound player and the outside-service facades.
//
// Sections of the implementation: GameControl.cpp (set-up, deck, layout helpers),
// GameControlPlay.cpp (taps, match rule, combo meter, hints), GameControlStock.cpp (draws,
// +5, video box, undo, coins on the table), GameControlSpecial.cpp (+2, coin cards,
// hammers, arrows, wild tool), GameControlEnd.cpp (stars, win sequence, streak bonus).
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "game/table/Card.h"
#include "game/table/MapData.h"
#include "game/table/RoundLayout.h"

namespace tarnvale {

class GameGrade;

/// What the round hands to its win window when the round is won; the win window's
/// controller implements it.
class WinDataReceiver {
 public:
  virtual ~WinDataReceiver() = default;
  virtual void setWinData(int star, int matches) = 0;
};

class GameControl : public engine::Component {
 public:
  /// Makes "GameControl" known to templates (the round scene's layout).
  static void registerTemplateType();

  GameControl();
  ~GameControl() override;

  // --- scene objects (found by name under the controller's node) -----------------------
  engine::Node* loadImage = nullptr;
  engine::Node* logo = nullptr;
  engine::Node* caidai1 = nullptr;
  engine::Node* caidai2 = nullptr;
  engine::Node* firework01 = nullptr;
  engine::Node* firework02 = nullptr;
  /// Full-screen input blocker, raised while animations run.
  engine::Node* panel = nullptr;
  std::array<std::string, 6> mainBgSps{"bg/table_0", "bg/table_1", "bg/table_2",
                                       "bg/table_3", "bg/table_4", "bg/table_5"};
  engine::Node* mainBg = nullptr;
  /// Dimming, blocking layer of hints and the guide, inside the board node.
  engine::Node* gamePanel = nullptr;
  /// Parent of the hint arrows.
  engine::Node* actionNode = nullptr;
  std::string winlayerTemplate = "Prefabs/winLayer";
  std::string shopTemplate = "Prefabs/shop";
  /// Parent of every card: the board space.
  engine::Node* gameNode = nullptr;

  // --- round state ----------------------------------------------------------------------
  MapData mapData;
  /// Board cards by key; empty once the card has left the board.
  std::vector<engine::ComponentRef<Card>> gameCards;
  /// The stock, bottom first; the last entry is the top card.
  std::vector<engine::ComponentRef<Card>> drawCards;
  /// Fixed stock entries, key = stock position as text.
  std::map<std::string, int> drawDict;
  /// Board cards of the level file; the score the first star must pass.
  int drawLength = 0;
  /// Waste history, oldest first; the last entry is the waste card.
  std::vector<engine::ComponentRef<Card>> undoCards;
  /// The deck: card codes not yet dealt.
  std::vector<int> gameCardState;
  std::vector<int> usedCardState;
  /// The waste card.
  engine::ComponentRef<Card> curCard;
  float curPosX = 50;
  float curPosY = -470;  ///< also the height of the stock row
  engine::Node* wildBtn = nullptr;
  engine::Node* add5Btn = nullptr;
  engine::Node* undoBtn = nullptr;
  int coinNum = 0;
  int toolUndoNum = 0;
  int toolWildNum = 0;
  int toolAdd5Num = 0;
  int useAdd5_num = 0;
  int useUndo_num = 0;
  int useWild_num = 0;
  int clickWildBtn = 0;
  int clickAdd5Btn = 0;
  int undoStartCost = 0;
  int wildStartCost = 0;
  int add5StartCost = 0;
  engine::Node* dotBg = nullptr;
  engine::Node* hitReward = nullptr;
  int hitNums = 0;
  int hitType = 0;
  int offIndex = 0;
  int offNums = 0;
  int matchNums = 0;
  /// Stock draws since the last match or guaranteed card; -1 before the first draw.
  int missNum = -1;
  /// Coins earned in this round.
  int totalMatchNum = 0;
  int starNum = 0;
  int scoreNum = 0;
  std::vector<engine::Node*> hitDotList;
  std::array<std::string, 3> dotBgSf{"ui/combo_bg_0", "ui/combo_bg_1", "ui/combo_bg_2"};
  std::array<std::string, 3> rewardSf{"ui/combo_reward_0", "ui/combo_reward_1", "ui/combo_reward_2"};
  engine::Node* coinText = nullptr;
  /// Under the coin counter: the coins this round has earned so far, counted up as each
  /// flying coin lands (they are paid when the round ends).
  engine::Node* earnedText = nullptr;
  int landedCoins = 0;
  engine::Node* coinAddObj = nullptr;
  int curLevel = 1;
  /// What the start button took for this round: a life, or coins when no life was left.
  int paidLife = 0;
  int paidCoins = 0;
  std::unique_ptr<GameGrade> gameGrade;
  /// Guided play: no wiggles, refused draws point at the playable cards.
  bool GuideSwitch = false;
  std::vector<engine::Node*> jiantouList;
  std::vector<engine::TweenHandle> jiantouTweenList;
  bool freeUndo = false;
  bool freeAdd5 = false;
  bool freeWild = false;
  /// Cards on their way to the waste; undo and the wild tool wait for 0.
  int clickNum = 0;
  /// Reward cards still flying into the stock; the +5 button waits for 0.
  int addCarding = 0;
  std::array<engine::Node*, 3> starImages{};
  std::string starSprie = "ui/star_full";
  engine::Node* hitGuang = nullptr;
  /// Video box: 0 not shown, 1 shown, 2 taken.
  int alreadyShowAd = 0;
  engine::Node* adbox = nullptr;
  float scalevalue = 1;
  int lastHitType = -1;

  // --- lifecycle ---------------------------------------------------------------------------
  void awake() override;
  void start() override;
  void onDestroy() override;

  /// True once the round has been built from its level file.
  bool roundStarted() const { return started_; }
  /// The level file could not be read: the round went back home instead.
  bool roundFailed() const { return failed_; }
  /// The board has been cleared.
  bool roundWon() const { return won_; }
  /// No card in flight and no step of the round waiting on a timer (the simulator and
  /// tests wait for this before they look at the table).
  bool isIdle();
  /// The level file actually loaded (differs from curLevel in the champion mode).
  int mapLevel() const { return mapLevel_; }

  // --- set-up --------------------------------------------------------------------------
  void initAdapt();
  void initData();
  void initCardState();
  void initUi();
  /// Reads the level file; false (logged) when it is missing or broken.
  bool loadMap();
  void initGameCard();
  void createGameCard(const CardData& data, int i);
  /// Fixed stock entries into drawDict; false (logged) when an entry is malformed.
  bool analyDrawCard();
  void initDrawCard();
  void checkFlipCard();

  // --- deck ----------------------------------------------------------------------------
  int getCard();
  int recoverCard();
  bool subCard(int num);
  bool subCard(int color, int point);
  bool subUsedCard(Card* card);

  // --- taps, plays and the combo meter ----------------------------------------------------
  bool checkPickCard(const Card* card1) const;
  void pickOut(int key);
  bool checkGameCanPick();
  Card* GetCanPickCard();
  void checkUpOrDown();
  void onHit(int color);
  void offHit();
  void setHitType();
  void setHitType(int tt);
  void subOneHit();
  void addGold();
  void getHitCoin(engine::Vec3 pos);
  void add1Card();
  void addWildCard();
  void addCoin();
  void showGreadeTip();
  void hideGreadeTip();
  void showDrawCardTip();
  void addJianTou(engine::Vec3 pos);
  /// Stops and removes the hint arrows.
  void clearArrows();

  // --- stock, +5 and undo ----------------------------------------------------------------
  void drawFlipCard();
  int getRightCard();
  void showNoCard();
  void showAdd5Tip();
  /// The +5 button. Returns false when the press was refused (shop opened).
  bool onAdd5CardClick();
  void addUndoList(Card* card);
  /// The undo button. Returns false when nothing was undone.
  bool onUndoClick();
  void undoHit();
  void backUpOrDown();
  /// Moves every arrow card one rank the way a move does (forward) or an undo does.
  void stepArrowCards(bool forward);
  void clearUndoList();
  void clearUndoListByAdd2Card();
  void showUndoTip();
  void RefreshCoin();
  void showShop();
  void ShowPack(int index);
  void showAdBox();
  void Add3Card();

  // --- special cards and the wild tool ----------------------------------------------------
  void add2Card(engine::Vec3 pos);
  void showAdd2CardTip(Card* card);
  void addCoinCard(engine::Vec3 pos);
  bool findIceCard() const;
  int findHumerCard() const;
  void hummerCard(engine::Vec3 pos);
  /// The wild button. Returns false when the press was refused.
  bool onWildClick();
  void showWildTip();
  bool isWildCard() const;

  // --- end of the round ------------------------------------------------------------------
  void updataScore(float dt = 0);
  void showWin();
  void showLogo();
  void fireword1();
  void fireword2();

  // --- win-streak bonus -------------------------------------------------------------------
  bool BringTools();
  void BringToolAni(int count);
  void Bring1Card(engine::Vec3 pos);
  void Bring2Card(engine::Vec3 pos);
  void remove3Card(int num);

  // --- helpers shared with the cards and the guide -----------------------------------------
  /// A new card under the board node at `pos`, at sibling index `layer` (clamped).
  Card* createCard(engine::Vec3 pos, int layer, int group);
  /// Runs `fn` `delay` s from now, bound to the round (dies with it); counted as round work.
  engine::Tween& after(float delay, std::function<void()> fn);
  /// Counts a tween as round work until it ends (isIdle waits for it).
  engine::Tween& track(engine::Tween& t);
  void sound(const std::string& name);
  /// Re-spreads the stock (resetDrawPos).
  void resetDrawPos();
  /// Slides a tool button in: its height set to 0, then moved back to its place in 0.2 s.
  void slideIn(engine::Node* btn);
  /// Shows price or owned count on a tool button.
  void showToolCount(engine::Node* btn, int owned, int price);
  /// The tool button's home: back under "bottomBg" after a guided use.
  void returnToolButton(engine::Node* btn);
  engine::Node* bottomBg() const { return bottomBg_; }
  /// The waste card's position in the board space.
  engine::Vec3 wastePos() const { return {curPosX, curPosY, 0}; }
  /// Stock rest position of stock card i of n.
  float stockX(int n, int i) const;
  /// Where the stock's top card rests, in the board space (-105 on a 9:16 screen).
  float stockTopX() const { return layout_.stockTopX; }
  /// The round's layout on this screen (bars, board scale, stock row).
  const RoundLayout& layout() const { return layout_; }
  /// A window or effect template under `parent`; missing templates are logged and give a
  /// plain placeholder node so the round's timing goes on.
  engine::Node* spawnTemplate(const std::string& path, engine::Node* parent, engine::Vec3 localPos);
  /// The result screen has credited the round's coins: the earned figure goes and the
  /// counter shows the new balance.
  void roundCoinsPaid();
  /// Removes the dots of the combo meter.
  void clearDots();
  /// Whether the card is still one of the round's live cards.
  static bool alive(const engine::ComponentRef<Card>& ref) { return static_cast<bool>(ref); }

 private:
  engine::Node* need(const std::string& path);
  /// Lays bars, board space, stock row and tools out for this screen and board outline.
  void applyLayout(const LayoutRect& outline);
  void failRound(const std::string& why);
  /// One coin of a play, a meter reward or a coin card, worth `worth`, flying from `from`
  /// (board space) to the coin counter, where it counts; the hop's height is drawn from
  /// heightMin..heightMax and flattened for the short way up.
  void flyCoin(engine::Vec3 from, float delay, float scaleTime, int worth, int heightMin, int heightMax);
  void coinLanded(int worth);
  bool roundCoinsPaid_ = false;
  void addDot(int color);
  void payMeterReward(int kind);
  void putRewardCard(bool wild);
  void cashIn(int stockPos);
  enum class ToolPayment { Refused, FromStock, WithCoins };
  /// Spends one owned tool of `btn`'s kind (`owned`, mirrored into the saved `savedOwned`), else
  /// `cost` coins; Refused (and the shop opened) when coins fall short.
  ToolPayment spendToolOrCoins(engine::Node* btn, int& owned, int& savedOwned, int cost);
  /// spendToolOrCoins at the tool's price for the round's `paidUses`, which a coin payment
  /// raises (up to the third price); the badge then shows the next price.
  bool payForTool(engine::Node* btn, int& owned, int& savedOwned, int& paidUses, int (*price)(int, int));
  /// Flies `count` new cards from `from` under the stock, one every 0.2 s with the flip sounds,
  /// blocking the board until the last lands. `layer` < 0 creates each card on top of the board;
  /// a `settleLayer` >= 0 is the sibling index each card takes 0.5 s into its flight.
  void flyCardsToStock(int count, engine::Vec3 from, int layer, int settleLayer);
  /// Where cards put under the stock land (x); an empty stock hides the +5 button and takes
  /// them at its top slot, and `empty` says so.
  float stockBottomX(bool& empty);
  /// The combo meter's background and reward icon for the current `hitType`.
  void showHitType();
  void pruneBusy();

  engine::Node* bottomBg_ = nullptr;
  engine::Node* topBg_ = nullptr;
  std::map<const engine::Node*, engine::Vec3> buttonHome_;
  /// Where the top bar's children sit in the template, before the layout moves them out.
  std::map<const engine::Node*, engine::Vec3> topBarHome_;
  /// The tool buttons' places in the template, before the stock row's lift.
  std::map<engine::Node*, engine::Vec3> templateHome_;
  RoundLayout layout_;
  std::vector<engine::TweenHandle> busy_;
  bool started_ = false;
  bool failed_ = false;
  bool won_ = false;
  int mapLevel_ = 0;
};

}  // namespace tarnvale
