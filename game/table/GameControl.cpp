// Set-up of the round, the deck, and the helpers the other sections share.
#include "game/table/GameControl.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/anim/Effects.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputBlocker.h"
#include "engine/ui/Text.h"
#include "game/records/DataManager.h"
#include "game/records/TimeManger.h"
#include "game/services/AttributionSdk.h"
#include "game/services/CloudSdk.h"
#include "game/services/StatsSdk.h"
#include "game/table/ConstValue.h"
#include "game/table/GameConfig.h"
#include "game/table/LevelRules.h"
#include "game/table/TableGeometry.h"
#include "game/tutorial/GameGrade.h"
#include "uikit/AudioManger.h"
#include "uikit/Utils.h"

namespace tarnvale {
namespace {

using engine::Node;
using engine::Vec3;
using namespace CardSpecial;

// Passes a null node through as null, so callers need a single check for both a missing node and a
// missing image.
engine::Image* imageOf(Node* n) { return n ? n->getComponent<engine::Image>() : nullptr; }

Node* imageNode(engine::World& world, const char* name, Node* parent, const std::string& sprite, engine::Vec2 size,
                bool raycast) {
  Node* n = world.createNode(name, parent);
  n->setSize(size);
  auto* img = n->addComponent<engine::Image>(sprite);
  img->setRaycastTarget(raycast);
  return n;
}

}  // namespace

// Constructor and destructor are defined here, after GameGrade.h is included, because the header
// only forward-declares GameGrade and destroying the unique_ptr to it needs the full type.
GameControl::GameControl() = default;
GameControl::~GameControl() = default;

// --- lifecycle -------------------------------------------------------------------------------

void GameControl::awake() {
  // Registered in awake, ahead of start, so the round can already be found through ConstValue
  // while start builds it.
  ConstValue::gameControl = engine::ComponentRef<GameControl>(this);
  ConstValue::main = {};
  loadImage = need("loadImage");
  logo = need("logo");
  caidai1 = need("caidai1");
  caidai2 = need("caidai2");
  firework01 = need("firework01");
  firework02 = need("firework02");
  panel = need("panel");
  mainBg = need("bg");
  topBg_ = need("topBg");
  bottomBg_ = need("bottomBg");
  gameNode = need("game");
  gamePanel = need("game/gamePanel");
  actionNode = need("actionNode");
  coinText = need("topBg/coin/Text");
  earnedText = need("topBg/coin/earned");
  earnedText->setActive(false);
  // The very first frame, drawn before the round is set up, already shows the player's
  // balance, and no meter until the round has chosen its kind.
  if (auto* t = coinText->getComponent<engine::Text>()) t->setText(Utils::FormatMoney(DataManager::GetGameData().coin));
  dotBg = need("topBg/dotBg");
  hitReward = need("topBg/dotBg/hitReward");
  hitGuang = need("topBg/dotBg/hitGuang");
  dotBg->setActive(false);
  for (int i = 0; i < 3; ++i) starImages[static_cast<size_t>(i)] = need("topBg/star" + std::to_string(i + 1));
  coinAddObj = need("coinAddObj");
  adbox = need("adbox");
  wildBtn = need("bottomBg/wildBtn");
  add5Btn = need("bottomBg/add5Btn");
  undoBtn = need("bottomBg/undoBtn");
  for (Node* btn : {wildBtn, add5Btn, undoBtn}) {
    // Creates any missing part now, because showToolCount later uses the results of find on these
    // paths without a null check. The path is built from the button's own name.
    for (const char* part : {"coinBg/Text", "numBg/Text", "freeBg"}) need("bottomBg/" + btn->name() + "/" + part);
    // Both maps start with the same place but diverge later: templateHome_ keeps the untouched
    // layout position, while applyLayout rewrites buttonHome_ with the stock row's lift added.
    buttonHome_[btn] = btn->localPosition();
    templateHome_[btn] = btn->localPosition();
    auto* b = btn->getComponent<engine::Button>();
    if (!b) b = btn->addComponent<engine::Button>();
    // Drops handlers the layout or an earlier set-up may have left, so one press runs the tool
    // once.
    b->clearClicks();
    // Hidden until the round calls for them, whatever the layout says.
    btn->setActive(false);
    btn->find("freeBg")->setActive(false);
  }
  for (Node* blocker : {panel, gamePanel}) {
    if (!blocker->getComponent<engine::InputBlocker>())
      blocker->addComponent<engine::InputBlocker>()->setFullScreen(true);
    blocker->setActive(false);
  }
  adbox->setActive(false);
  wildBtn->getComponent<engine::Button>()->addClick([this] { onWildClick(); });
  add5Btn->getComponent<engine::Button>()->addClick([this] { onAdd5CardClick(); });
  undoBtn->getComponent<engine::Button>()->addClick([this] { onUndoClick(); });
  defineMethod("showLogo", [this] { showLogo(); });
  defineMethod("fireword1", [this] { fireword1(); });
  defineMethod("fireword2", [this] { fireword2(); });
}

// The order matters. initData reads the level and empties the deck before initCardState fills it;
// the board outline is applied before cards are placed, since the stock row takes its spacing from
// the layout; analyDrawCard fills drawDict before initDrawCard reads it. A failed loadMap returns
// early, so no start event is sent and started_ stays false.
void GameControl::start() {
  initAdapt();
  initData();
  initCardState();
  initUi();
  if (!loadMap()) return;
  applyLayout(boardOutline(mapData.gameCardList));
  initGameCard();
  analyDrawCard();
  initDrawCard();
  checkFlipCard();
  Utils::jumpInScene(loadImage);
  gameGrade = std::make_unique<GameGrade>(*this);
  CloudSdk::CloudEvent("level_start", "level", curLevel);
  StatsSdk::StartLevel(curLevel);
  AttributionSdk::trackEvent("level_start", "level", curLevel);
  // The start price has bought a round that really began.
  paidLife = ConstValue::startSpentLife;
  // The start price moves into the round's own fields and the shared ones are zeroed below, so a
  // later failRound cannot refund a payment that belongs to this round.
  paidCoins = ConstValue::startSpentCoin;
  ConstValue::startSpentLife = 0;
  ConstValue::startSpentCoin = 0;
  started_ = true;
}

// Clears the shared reference only while it still names this node, so another round that has
// registered itself in the meantime keeps its entry.
void GameControl::onDestroy() {
  // The reference already reads empty while the node goes; forget it so it is not kept.
  if (ConstValue::gameControl.nodeHandle() == node().handle()) ConstValue::gameControl = {};
}

// Cheap counters are tested first. It is not const because finished tweens are dropped from busy_
// before the list is tested for emptiness.
bool GameControl::isIdle() {
  if (clickNum > 0 || addCarding > 0 || isInvoking()) return false;
  pruneBusy();
  return busy_.empty();
}

void GameControl::pruneBusy() {
  busy_.erase(std::remove_if(busy_.begin(), busy_.end(), [](const engine::TweenHandle& h) { return !h.isActive(); }),
              busy_.end());
}

// --- set-up ------------------------------------------------------------------------------------

void GameControl::initAdapt() {
  gameNode = need("game");
  actionNode = need("actionNode");
  const engine::Engine& e = engine();
  const float w = static_cast<float>(e.screenWidth());
  const float h = static_cast<float>(e.screenHeight());
  // Screen shape relative to 720 x 1280. A 1080 x 1920 screen gives 1080 * 1280 / (1920 * 720) =
  // 1, and 1536 x 2048 gives about 1.33. A zero height falls back to 1 instead of dividing by
  // zero.
  const float a = h > 0 ? w * 1280.0f / (h * 720.0f) : 1.0f;
  scalevalue = a;
  // Screens wider than 9:16 grow the backdrop so that it still fills them.
  if (h > 0 && w / h > 0.5625f) mainBg->setLocalScale(Vec3{a, a, 1});
  // Until the level is read the board is laid out for a full table.
  applyLayout({kTableLeft, kTableBottom, kTableRight, kTableTop});
}

// Runs twice during start, first for a full table and then for the loaded board. It must therefore
// give the same result when repeated, which is why offsets are added to remembered template
// positions and not to the current ones.
void GameControl::applyLayout(const LayoutRect& outline) {
  const engine::Engine& e = engine();
  layout_ = layoutRound(e.screenWidth(), e.screenHeight(), outline);
  const RoundLayout& lay = layout_;
  const float b = lay.barScale;
  // The bars sit on the screen's top and bottom edges and reach both sides.
  topBg_->setLocalPosition(Vec3{0, lay.topBarY, 0});
  bottomBg_->setLocalPosition(Vec3{0, lay.bottomBarY, 0});
  for (Node* bar : {topBg_, bottomBg_}) {
    bar->setLocalScale(Vec3{b, b, 1});
    bar->setSize({lay.barWidth, bar->size().y});
  }
  // The coin counter keeps to the left corner, the stars and the settings corner to the right.
  for (Node* child : topBg_->children()) {
    // Recorded on the first pass alone, before the child is moved; reading the position again on
    // the second pass would add the edge shift twice.
    if (!topBarHome_.count(child)) topBarHome_[child] = child->localPosition();
    const Vec3 home = topBarHome_[child];
    // The coin counter goes left, the meter background stays centred, and other children go right
    // if they started beyond x = 100. Anything else keeps its place.
    const float shift = child->name() == "coin"    ? -lay.barEdgeShift
                        : child->name() == "dotBg" ? 0.0f
                                                   : (home.x > 100 ? lay.barEdgeShift : 0.0f);
    child->setLocalPosition(Vec3{home.x + shift, home.y, home.z});
  }
  // Board and arrow layer share one scale and position, so a point in board space means the same
  // place in both.
  for (Node* n : {gameNode, actionNode}) {
    n->setLocalScale(Vec3{lay.boardScale, lay.boardScale, 1});
    n->setLocalPosition(Vec3{0, lay.boardY, 0});
  }
  curPosX = lay.wasteX;
  curPosY = lay.stockY;
  // A play's small coins drop just under the coin counter, wherever the bar put it.
  if (Node* counter = topBg_->find("coin"); counter && coinAddObj && coinAddObj->parent()) {
    // Read after the bar and its children have been moved above; the counter's world position is
    // converted into the space of coinAddObj's parent, where the offset below is applied.
    const engine::Vec2 at = coinAddObj->parent()->worldToLocal(counter->worldPosition().xy());
    coinAddObj->setLocalPosition(Vec3{at.x - 10 * b, at.y - 70 * b, 0});
  }
  // The tools ride with the stock row.
  for (auto& [btn, home] : templateHome_) {
    buttonHome_[btn] = Vec3{home.x, home.y + lay.toolLift, home.z};
    // A button that currently sits under another parent is not moved, since this position is meant
    // for the bottom bar. Its new home is still stored, and returnToolButton applies it later.
    if (btn->parent() == bottomBg_) btn->setLocalPosition(buttonHome_[btn]);
  }
}

// Resets the round's lists and takes its working copies of the level and the owned tools. Starting
// prices are fixed from curLevel, so that has to be read first.
void GameControl::initData() {
  GameData& data = DataManager::GetGameData();
  curLevel = data.curlevel;
  gameCards.clear();
  drawCards.clear();
  drawDict.clear();
  undoCards.clear();
  gameCardState.clear();
  usedCardState.clear();
  toolAdd5Num = data.tool_add5;
  toolUndoNum = data.tool_back;
  toolWildNum = data.tool_wild;
  undoStartCost = GameConfig::getUndoByLv(curLevel);
  wildStartCost = GameConfig::getWildByLv(curLevel);
  add5StartCost = GameConfig::getAdd5ByLv(curLevel);
  useAdd5_num = 0;
  useUndo_num = 0;
  useWild_num = 0;
}

// Appends the codes 0 to 51 without clearing, so the caller must empty the deck first, as initData
// and recoverCard do.
void GameControl::initCardState() {
  for (int code = 0; code < 52; ++code) gameCardState.push_back(code);
}

void GameControl::initUi() {
  if (curLevel == 1) topBg_->setActive(false);
  const int page = TimeManger::GetTimeInfo().mapIndex;
  // The double remainder keeps the index within 0 to 5 even for a negative page: 8 gives 2, and -1
  // gives (-1 + 6) % 6 = 5.
  if (auto* img = imageOf(mainBg)) img->setSprite(mainBgSps[static_cast<size_t>(((page % 6) + 6) % 6)]);
  coinNum = DataManager::GetGameData().coin;
  if (auto* t = coinText->getComponent<engine::Text>()) t->setText(Utils::FormatMoney(coinNum));
  // Level 2 uses a fixed meter kind; other levels let setHitType choose. The meter hidden in awake
  // is shown only after this choice.
  if (curLevel == 2) setHitType(2);
  else setHitType();
  dotBg->setActive(true);
  showToolCount(wildBtn, toolWildNum, wildStartCost);
  showToolCount(add5Btn, toolAdd5Num, add5StartCost);
  showToolCount(undoBtn, toolUndoNum, undoStartCost);
}

bool GameControl::loadMap() {
  mapLevel_ = curLevel;
  // Champion mode swaps the board alone. curLevel stays as it was, so prices and the level rules
  // keyed on it still follow the player's own level.
  if (ConstValue::isChamption) mapLevel_ = engine().random().rangeInclusive(50, ConstValue::MaxLevel - 3);
  const std::string path = "Maps/map" + std::to_string(mapLevel_);
  auto& res = engine().resources();
  if (!res.hasText(path)) {
    failRound(path + ": no such level file");
    return false;
  }
  std::string error;
  auto text = res.text(path);
  std::optional<MapData> parsed = text ? parseMapData(*text, &error) : std::nullopt;
  if (parsed && parsed->gameCardList.empty()) error = "the board has no cards";
  if (parsed && error.empty()) {
    // The level checker's own rules: a level it rejects is not played.
    error = levelFaults(mapLevel_, *parsed).summary();
  }
  // The parsed stock list is thrown away here. This pass exists to reject a malformed list before
  // any card is dealt; analyDrawCard parses it again to fill drawDict.
  if (parsed && error.empty()) parseDrawDict(parsed->drawCardList, &error);
  if (!parsed || !error.empty()) {
    failRound(path + ": " + (error.empty() ? std::string("unreadable") : error));
    return false;
  }
  // Reached after all checks have passed, so a rejected level leaves mapData untouched.
  mapData = std::move(*parsed);
  drawLength = static_cast<int>(mapData.gameCardList.size());
  return true;
}

// Logs the reason, refunds the start price and returns to the main scene. Zeroing the spent
// amounts makes the refund happen once, and the save is skipped when nothing was taken.
void GameControl::failRound(const std::string& why) {
  engine::logWarn(why + "; the round is not started");
  failed_ = true;
  // Whatever the start button took for this round goes back to the player.
  if (ConstValue::startSpentLife > 0 || ConstValue::startSpentCoin > 0) {
    GameData& data = DataManager::GetGameData();
    data.life += ConstValue::startSpentLife;
    data.coin += ConstValue::startSpentCoin;
    ConstValue::startSpentLife = 0;
    ConstValue::startSpentCoin = 0;
    DataManager::SetGameData();
  }
  Utils::jumpOutScene(loadImage, "MainScene");
}

// Works in two passes. The first creates all cards and takes the fixed faces out of the deck; the
// second deals random faces from what is left and links the cards. Dealing in the first pass could
// hand out a face that a later fixed card needs, and links may point to cards with higher keys.
void GameControl::initGameCard() {
  const int n = static_cast<int>(mapData.gameCardList.size());
  gameCards.assign(static_cast<size_t>(n), {});
  for (int i = 0; i < n; ++i) createGameCard(mapData.gameCardList[static_cast<size_t>(i)], i);
  for (int i = 0; i < n; ++i) {
    Card* card = gameCards[static_cast<size_t>(i)].get();
    if (!card) continue;
    // A rank of 0 marks a card that still has no face. That includes one whose fixed face was
    // already gone from the deck in createGameCard.
    if (card->m_point == 0) {
      const int code = getCard();
      card->initCard(codeColor(code), codePoint(code), Normal);
    }
    for (int j : mapData.gameCardList[static_cast<size_t>(i)].preCardList) {
      // A key of 0 in the list counts as no entry and makes no link.
      if (j == 0) continue;
      Card* above = gameCards[static_cast<size_t>(j)].get();
      if (!above) continue;
      // Links run both ways. checkFlipCard turns up the cards whose above list is empty, so these
      // links decide which cards start face up.
      card->addAboveCardList(above);
      above->addBelowCardList(card);
    }
  }
}

void GameControl::createGameCard(const CardData& data, int i) {
  auto& rnd = engine().random();
  // The card starts below the board and flies in. Adding drawCardSize to its layer leaves the
  // lower sibling indexes to the stock, whose cards use their position from 0 upwards.
  Card* card = createCard({0, -800, 0}, i + mapData.drawCardSize, static_cast<int>(CardGroup::Game));
  Node* n = &card->node();
  n->setLocalEuler({0, 0, data.rotate});
  gameCards[static_cast<size_t>(i)] = engine::ComponentRef<Card>(card);
  card->m_key = data.key;
  // Special cards take their rank and suit without touching the deck, so the same normal card can
  // still be dealt.
  if (data.specialType > 0) {
    const int rank = data.point != 0 ? data.point : rnd.rangeInclusive(1, 13);
    const int suit = data.color != 0 ? data.color : rnd.rangeInclusive(1, 3);
    card->initSpecial(suit, rank, data.specialType);
  } else if (data.point != 0 && subCard(data.color, data.point)) {
    card->initCard(data.color, data.point, Normal);
  }
  auto& tw = engine().tweens();
  // Cards arrive in key order: key 10 starts after 10 * 0.05 + 0.1 = 0.6 s, lands at 1.1 s and is
  // back to normal size at 1.2 s.
  const float delay = static_cast<float>(data.key) * 0.05f + 0.1f;
  track(tw.sequence(n)
            .insert(delay, tw.moveLocal(n, {data.position.x, data.position.y, 0}, 0.5f).setEase(engine::Ease::OutSine))
            .insert(delay, tw.scale(n, 1.5f, 0.4f))
            .insert(delay + 0.4f, tw.scale(n, 1.0f, 0.2f)));
}

bool GameControl::analyDrawCard() {
  auto dict = parseDrawDict(mapData.drawCardList);
  if (!dict) return false;
  drawDict = std::move(*dict);
  return true;
}

void GameControl::initDrawCard() {
  const int board = static_cast<int>(mapData.gameCardList.size());
  const int spread = curLevel >= 7 ? engine().random().rangeInclusive(-2, 2) : 0;
  // A round needs at least one stock card to put its first card on the waste.
  const int n = std::max(1, stockSizeFor(curLevel, board, mapData.drawCardSize, spread));
  const float s = stockSpacing(n, layout_.stockSpan);
  // Chosen so that the last card, the top of the stock, rests exactly at stockTopX. With 5 cards
  // spaced 20 apart the first rests 80 to its left.
  const float x0 = layout_.stockTopX - s * static_cast<float>(n - 1);
  auto& tw = engine().tweens();
  for (int i = 0; i < n; ++i) {
    const float fi = static_cast<float>(i);
    Card* card = createCard({x0 + (s + 4) * fi, curPosY - 400, 0}, i, static_cast<int>(CardGroup::Draw));
    drawCards.emplace_back(card);
    // Entries are keyed by stock position counted from the bottom, written as text. A position
    // without an entry gets no face here.
    if (auto it = drawDict.find(std::to_string(i)); it != drawDict.end()) {
      const int v = it->second;
      if (v == kStockWild) card->initSpecial(1, 1, Wild);
      else if (v == kStockRedWild) card->initSpecial(1, 1, Red_Wild);
      else if (v == kStockBlackWild) card->initSpecial(1, 1, Black_Wild);
      else card->initCard(stockValueColor(v), stockValuePoint(v), Normal);
    }
    Node* node = &card->node();
    // Stock cards follow the board cards: with 30 board cards, stock card 2 sets off after 0.1 +
    // 1.5 = 1.6 s.
    const float delay = fi * 0.05f + static_cast<float>(board) * 0.05f;
    track(tw.sequence(node)
              .insert(delay, tw.jumpLocal(node, {x0 + s * fi, curPosY, 0}, 200, 1, 0.5f))
              .insert(delay, tw.scale(node, 1.4f, 0.4f))
              .insert(delay + 0.4f, tw.scale(node, 1.0f, 0.1f)));
  }
}

// Schedules the opening: the deal sound ends, the uncovered cards turn one after another, the
// first stock card is drawn and the tools appear. The input blocker stays up until the last step,
// so a tap cannot interrupt the sequence.
void GameControl::checkFlipCard() {
  panel->setActive(true);
  // Held as a component reference because the sound source may be gone by the time the timer
  // fires.
  engine::ComponentRef<engine::AudioSource> dealSound(AudioManger::getInstance().PlaySound("appear_game_card", 0));
  const float board = static_cast<float>(mapData.gameCardList.size());
  after(board * 0.05f + 0.4f, [this, dealSound] {
    if (auto* s = dealSound.get(); s && s->isPlaying()) s->stop();
    sound("appear_draw_card");
  });
  // Waits out both deals before the first flip: 20 stock cards and 30 board cards give 1.0 + 1.5 +
  // 0.4 = 2.9 s.
  const float t0 = static_cast<float>(mapData.drawCardSize) * 0.05f + board * 0.05f + 0.4f;
  int k = 0;
  for (const auto& ref : gameCards) {
    Card* c = ref.get();
    if (!c || !c->aboveCardLists.empty()) continue;
    ++k;
    engine::ComponentRef<Card> cr(c);
    // The card is captured by reference handle and looked up again when the timer fires, so one
    // destroyed in between is skipped.
    after(t0 + static_cast<float>(k) * 0.1f, [this, cr] {
      Card* card = cr.get();
      if (!card) return;
      sound("flip");
      // When flipCard returns false, the card is made clickable directly here.
      if (!card->flipCard()) card->canClick = true;
    });
  }
  // Uses the final count of uncovered cards, so the first draw falls together with the last flip.
  // With 6 such cards after 2.9 s that is 3.5 s.
  after(t0 + static_cast<float>(k) * 0.1f, [this] {
    if (drawCards.empty()) return;
    // The top stock card joins the waste history before drawFlipCard turns it.
    undoCards.push_back(drawCards.back());
    drawFlipCard();
    sound("flip");
    after(0.4f, [this] {
      sound("show5card");
      if (curLevel >= 5) {
        wildBtn->setActive(true);
        // On level 5 the wild tool is introduced with a tip as long as the saved freeWild flag is
        // unset; otherwise the button simply slides in.
        if (curLevel == 5 && !DataManager::GetGameData().freeWild) showWildTip();
        else slideIn(wildBtn);
      }
      panel->setActive(false);
      if (gameGrade) gameGrade->showGrade(true);
      BringTools();
    });
  });
}

// --- deck ---------------------------------------------------------------------------------------

int GameControl::getCard() {
  // Cards are dealt without putting them back, so a code cannot repeat until the deck runs out. It
  // is then refilled with all 52, including codes of cards still on the table.
  if (gameCardState.empty()) recoverCard();
  const int i = engine().random().range(0, static_cast<int>(gameCardState.size()));
  const int code = gameCardState[static_cast<size_t>(i)];
  gameCardState.erase(gameCardState.begin() + i);
  return code;
}

// Clears first because initCardState appends, and returns the new deck size, 52.
int GameControl::recoverCard() {
  gameCardState.clear();
  initCardState();
  return static_cast<int>(gameCardState.size());
}

bool GameControl::subCard(int num) {
  auto it = std::find(gameCardState.begin(), gameCardState.end(), num);
  if (it == gameCardState.end()) return false;
  gameCardState.erase(it);
  return true;
}

bool GameControl::subCard(int color, int point) {
  // Only a real suit and rank name a card of the deck.
  if (color < 1 || color > 4 || point < 1 || point > 13) return false;
  return subCard(cardCode(color, point));
}

// Takes out a single matching entry, so a second used card with the same face stays listed. A null
// card or a face not listed gives false.
bool GameControl::subUsedCard(Card* card) {
  if (!card) return false;
  auto it = std::find(usedCardState.begin(), usedCardState.end(), cardCode(card->m_color, card->m_point));
  if (it == usedCardState.end()) return false;
  usedCardState.erase(it);
  return true;
}

// --- helpers ------------------------------------------------------------------------------------

Node* GameControl::need(const std::string& path) {
  // Existing nodes are returned as they are; the rest of the method builds a replacement, so the
  // result can be used without a null check.
  if (Node* n = node().find(path)) return n;
  // A scene layout without this part still gives the round something to work on.
  engine().resources().warnOnce("GameScene:" + path, "GameScene: no node \"" + path + "\"; using an empty one");
  Node* parent = &node();
  std::string rest = path;
  // Walks the path one part at a time, reusing nodes that exist and creating the others. For
  // "topBg/coin/Text" the loop handles "topBg" and "coin", and the leaf "Text" is created after
  // it.
  for (size_t slash; (slash = rest.find('/')) != std::string::npos; rest = rest.substr(slash + 1)) {
    const std::string part = rest.substr(0, slash);
    Node* next = parent->childNamed(part);
    parent = next ? next : world().createNode(part, parent);
  }
  Node* n = world().createNode(rest, parent);
  if (rest == "Text") n->addComponent<engine::Text>();
  return n;
}

Card* GameControl::createCard(Vec3 pos, int layer, int group) {
  engine::World& w = world();
  const engine::Vec2 size{kCardWidth, kCardHeight};
  Node* n = w.createNode("card", gameNode);
  n->setSize(size);
  n->setLocalPosition(pos);
  // Raises a negative layer to 0, the bottom of the board node.
  n->setSiblingIndex(std::max(0, layer));
  auto* card = n->addComponent<Card>();
  card->setGame(this);
  card->m_image = imageNode(w, "image", n, "card/pai_bg", size, true);
  card->m_group = group;
  engine::ComponentRef<Card> ref(card);
  // The handler holds a component reference instead of the raw pointer, so a click after the card
  // has gone does nothing.
  n->addComponent<engine::Button>()->addClick([ref] {
    if (Card* c = ref.get()) c->clickEvent();
  });
  return card;
}

// Binding the call to this node makes it end with the round, which is what lets callers capture
// this. It is also tracked, so isIdle stays false until it has run.
engine::Tween& GameControl::after(float delay, std::function<void()> fn) {
  return track(engine().tweens().delayedCall(delay, std::move(fn), &node()));
}

engine::Tween& GameControl::track(engine::Tween& t) {
  // Finished handles are swept out only once the list passes 64, which spares a scan on each call.
  // Active ones are kept, so the list may still grow beyond that.
  if (busy_.size() > 64) pruneBusy();
  busy_.push_back(t.handle());
  return t;
}

void GameControl::sound(const std::string& name) { AudioManger::getInstance().PlaySound(name, 0); }

float GameControl::stockX(int n, int i) const { return stockSlotX(n, i, layout_.stockTopX, layout_.stockSpan); }

// Spreads the remaining stock over its span after its size changes. Stacking order is renewed for
// all live cards, but a card in mid-jump is not moved, since a second tween would fight its
// flight.
void GameControl::resetDrawPos() {
  const int n = static_cast<int>(drawCards.size());
  auto& tw = engine().tweens();
  for (int i = 0; i < n; ++i) {
    Card* c = drawCards[static_cast<size_t>(i)].get();
    if (!c) continue;
    c->node().setSiblingIndex(i);
    if (!c->m_jumping) track(tw.moveLocalX(&c->node(), stockX(n, i), 0.2f));
  }
}

// This tween is not tracked, so isIdle does not wait for it. Checking count first avoids adding a
// zero position to the map for an unknown button.
void GameControl::slideIn(Node* btn) {
  const Vec3 home = buttonHome_.count(btn) ? buttonHome_[btn] : btn->localPosition();
  btn->setLocalPosition(Vec3{home.x, 0, home.z});
  engine().tweens().moveLocalY(btn, home.y, 0.2f).setEase(engine::Ease::Linear);
}

void GameControl::showToolCount(Node* btn, int owned, int price) {
  Node* coinBg = btn->find("coinBg");
  Node* numBg = btn->find("numBg");
  // The price is written even while owned tools are shown, so the label is already right when the
  // last one is used.
  if (auto* t = btn->find("coinBg/Text")->getComponent<engine::Text>()) t->setText(std::to_string(price));
  if (owned > 0) {
    coinBg->setActive(false);
    numBg->setActive(true);
    if (auto* t = btn->find("numBg/Text")->getComponent<engine::Text>()) t->setText(std::to_string(owned));
  } else {
    numBg->setActive(false);
  }
}

void GameControl::returnToolButton(Node* btn) {
  btn->setParent(bottomBg_, true);
  // Uses the stored home, which applyLayout keeps current even while the button sits under another
  // parent.
  if (buttonHome_.count(btn)) btn->setLocalPosition(buttonHome_[btn]);
}

Node* GameControl::spawnTemplate(const std::string& path, Node* parent, Vec3 localPos) {
  Node* n = engine().templates().instantiate(path, parent);
  if (!n) {
    const size_t slash = path.rfind('/');
    // The placeholder takes the last part of the path as its name, so "Prefabs/winLayer" becomes
    // "winLayer"; a path without a slash is used whole.
    n = world().createNode(slash == std::string::npos ? path : path.substr(slash + 1), parent);
  }
  n->setLocalPosition(localPos);
  return n;
}

// The list is emptied together with the nodes, so no pointer to a destroyed dot remains.
void GameControl::clearDots() {
  for (Node* d : hitDotList) d->destroy();
  hitDotList.clear();
}

// Lets a scene template attach this controller by name. The template's JSON settings are ignored,
// since awake finds the scene objects itself.
void GameControl::registerTemplateType() {
  engine::Templates::registerComponent("GameControl", [](engine::Node& node, const nlohmann::json&, std::string&) {
    return node.addComponent<GameControl>();
  });
}

}  // namespace tarnvale
