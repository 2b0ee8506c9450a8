/*
 * Finds the home screen's nodes, wires its buttons, shows the counters and decides which window
 * opens when the screen starts. awake() fills the node pointers and click handlers; start() then
 * reads the records, fills the pages and walks a chain of steps, several of which end it early.
 * Coins, lives, stars and timers live in records reached by reference through DataManager and
 * TimeManger, so a handler changes the shared record directly and calls SetGameData or SetTimeInfo
 * to save it. curLevel is copied from the record in initUi() and steers the prices, the guide
 * steps, the missions and the offers, so initUi() has to come first.
 */
#include "game/map/MainScene.h"

#include <algorithm>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/map/PageView.h"
#include "game/missions/MissionRules.h"
#include "game/missions/TaskManager.h"
#include "game/records/DataManager.h"
#include "game/records/RecordsContext.h"
#include "game/records/SaveFile.h"
#include "game/records/TimeKeys.h"
#include "game/records/TimeManger.h"
#include "game/rewards/WelcomeBack.h"
#include "game/table/ConstValue.h"
#include "game/table/GameConfig.h"
#include "offers/OfferGrant.h"
#include "uikit/AudioManger.h"
#include "uikit/HomeWindow.h"
#include "uikit/ScreenFit.h"
#include "uikit/Utils.h"
#include "uikit/WindowFrame.h"

namespace tarnvale {
namespace {

// startChestPulse() gives the pulse this id and addStarChest() kills it by the same id, so both
// must use this constant.
constexpr const char* kChestPulse = "ChestRepeatTween";
// Stars that fill the chest. It is also the divisor of the fill bar, so 15 stars show as 0.75.
constexpr int kStarGoal = 20;

const std::string kRestoredText = "A save could not be read. Your progress was restored from the copy before it.";
const std::string kCannotSaveText = "Your progress cannot be saved right now. Free some storage space and try again.";

// Offer ids of the pack timer.
constexpr int kWelcomePack = 0;
// openOffer() stores these numbers in TimeInfo.packId and OnPackBtnClick() reads them back.
// Renumbering them would make an offer saved earlier open another offer's window.
constexpr int kLimitedPack = 1;
constexpr int kRemoveAdPack = 2;
constexpr int kLuxuryPack = 3;

// A function-local static is built on first use, so a factory can be set before any home screen
// exists. It begins empty, and start() tests for that.
HomeGuideFactory& guideFactory() {
  static HomeGuideFactory factory;
  return factory;
}

// A null node or one without a Text is skipped, so callers can pass the result of find()
// unchecked.
void setText(engine::Node* n, const std::string& text) {
  if (!n) return;
  if (auto* t = n->getComponent<engine::Text>()) t->setText(text);
}

void setActive(engine::Node* n, bool on) {
  if (n) n->setActive(on);
}

void playSound(const char* name) { AudioManger::getInstance().PlaySound(name, 0); }

// The button component is added when the layout's node has none, so a plain image can be made
// clickable. A null node gets no handler.
void addClick(engine::Node* n, std::function<void()> fn) {
  if (!n) return;
  auto* button = n->getComponent<engine::Button>();
  if (!button) button = n->addComponent<engine::Button>();
  button->addClick(std::move(fn));
}

}  // namespace

MainScene::MainScene() = default;
MainScene::MainScene(Settings settings) : settings_(std::move(settings)) {}

// Screens that have already started keep the guide they made, because start() asks the factory
// once.
void MainScene::setGuideFactory(HomeGuideFactory factory) { guideFactory() = std::move(factory); }

// A missing node is logged and comes back as null rather than stopping the screen. The users of
// these pointers therefore check for null, and the loss stays with the one feature.
engine::Node* MainScene::need(const char* path) {
  engine::Node* n = node().find(path);
  if (!n) engine::logWarn(std::string("MainScene: the layout has no \"") + path + "\"");
  return n;
}

void MainScene::awake() {
  const char* page1 = "PageView/content/page1/";
  // The joined path is a temporary that lives until need() returns, which is enough because need()
  // does not keep the pointer.
  auto onPage1 = [&](const char* rest) { return need((std::string(page1) + rest).c_str()); };
  topBg = need("topBg");
  panel = need("panel");
  loadImage = need("loadImage");
  coinText = need("topBg/coin/Text");
  coinText1 = need("PageView/content/page0/coin/Text");
  lifeBtn = need("topBg/lifeBtn");
  lifeText = need("topBg/lifeBtn/Text");
  mainBg = onPage1("bg");
  startBtn = onPage1("mainUi/startBtn");
  lvText = onPage1("mainUi/startBtn/lvText");
  starCheckBtn = onPage1("starCheckBtn");
  starTxt = onPage1("starCheckBtn/bar/Text");
  starBar = onPage1("starCheckBtn/bar/fill");
  harvestBtn = onPage1("harvestBtn");
  videoBtn = onPage1("videoBtn");
  taskBtn = onPage1("taskBtn");
  streakBtn = onPage1("streakBtn");
  packBtn = onPage1("packBtn");

  if (ScreenFit::isNarrow(engine())) {
    ScreenFit::applyNarrow(node().childNamed("PageView"));
    ScreenFit::applyNarrow(topBg);
    ScreenFit::applyNarrow(node().childNamed("bottomBg"));
  }
  // PageView::moveTopBar() reaches topBg through this reference and leaves the bar where it is
  // while the reference is empty.
  ConstValue::main = engine::ComponentRef<MainScene>(this);
  ConstValue::gameControl = {};

  // The handlers come after the lookups above, since addClick() quietly ignores a pointer that is
  // still null.
  addClick(startBtn, [this] { onStartClick(); });
  addClick(harvestBtn, [this] { onHarvestClick(); });
  addClick(starCheckBtn, [this] { onStarRewardClick(); });
  addClick(taskBtn, [this] { TaskBtnClick(); });
  addClick(lifeBtn, [this] { OnLifeBtnClick(); });
  addClick(videoBtn, [this] { onVideoClick(); });
  addClick(streakBtn, [this] { OnStreakBtnClick(); });
  addClick(packBtn, [this] { OnPackBtnClick(); });
  addClick(node().find("bottomBg/normal1"), [this] { OnMainBtnClick(); });
  // OnMainBtnClick() calls this method later through invoke(), which takes it by name, so the two
  // strings must match.
  defineMethod("SetTask", [this] { SetTask(); });

  Utils::jumpInScene(loadImage);
}

// Counters come first because they set curLevel, which the guide and the window steps below read.
// Each later step runs only if the ones before it did not return.
void MainScene::start() {
  initUi();
  initStarChest();
  // The shop page passes no field because this class keeps no pointer to it.
  fillPage("PageView/content/page0", settings_.shopPage, nullptr);
  fillPage("PageView/content/page2", settings_.pasterPage, &pasterPage);
  fillPage("PageView/content/page3", settings_.teamPage, &TeamPage);
  showTimer(streakBtn, "streak");
  showTimer(packBtn, "offer");
  // Once, after a start that had to read a save's last good copy.
  if (!records::takeRestoredNotice().empty()) Utils::showNoPick(kRestoredText);

  if (guideFactory()) {
    mainGrade = guideFactory()(*this);
  } else {
    // Static, so the line is logged once per run of the program and not on each visit to the home
    // screen.
    static bool told = false;
    if (!told) engine::logInfo("MainScene: no home guide in the game yet; its steps are skipped");
    told = true;
  }
  // After a win, the guide may show its step, but neither the welcome gift, the missions nor the
  // streak window is opened from here.
  if (ConstValue::playNext) {
    if (mainGrade) mainGrade->showGrade();
    return;  // the level map plays the after-win sequence
  }
  // Sticker packs a purchase paid and an earlier visit did not get to open.
  OfferGrant::openOwedPacks();
  // A resumed guide step ends the chain, so that no window opens over it. Otherwise the streak
  // window gets its turn only when WelComeBack() opened nothing.
  if (mainGrade && mainGrade->resumeGrade()) return;  // a guide step left half-way goes on
  if (!WelComeBack()) OpenWinStreak();
}

// Puts a template into one frame of the paged view. `field`, if given, receives the new node, or
// the frame itself when the template is missing or fails to build, so it is non-null whenever the
// frame exists. Without a frame it is left untouched.
void MainScene::fillPage(const std::string& pagePath, const std::string& templatePath, engine::Node** field) {
  engine::Node* page = node().find(pagePath);
  if (!page) return;
  engine::Node* filled = nullptr;
  if (engine().resources().hasText(templatePath)) filled = engine().templates().instantiate(templatePath, page);
  else engine::logInfo("MainScene: page \"" + templatePath + "\" is not in the game yet; its frame stays empty");
  if (field) *field = filled ? filled : page;
}

// --- counters ---------------------------------------------------------------------------------

void MainScene::initUi() {
  const GameData& data = DataManager::GetGameData();
  // Must be set before RefreshLife(), which looks up the coin price for this level.
  curLevel = data.curlevel;
  RefreshCoin(data.coin);
  RefreshLife(data.life);
  RefreshMap();
}

void MainScene::RefreshCoin(int coin) {
  const std::string text = Utils::FormatMoney(coin);
  setText(coinText, text);
  setText(coinText1, text);
}

// Lives are read from the record, so a caller must change the record before calling this.
// onStartClick() does so when it takes a life and when it gives one back.
void MainScene::RefreshLife(int) {
  const int life = DataManager::GetGameData().life;
  if (startBtn) {
    // The start button shows one of two faces: the coin price at zero lives or below, the number
    // of lives otherwise.
    setActive(startBtn->find("costNode"), life <= 0);
    setActive(startBtn->find("lifeNode"), life > 0);
    if (life <= 0) setText(startBtn->find("costNode/cost"), std::to_string(GameConfig::getCostByLv(curLevel)));
    else setText(startBtn->find("lifeNode/cost"), std::to_string(life));
  }
  setText(lifeText, std::to_string(life));
}

void MainScene::RefreshMap() {
  // An empty list must return here, as the remainder below would divide by zero.
  if (settings_.mainBgSps.empty() || !mainBg) return;
  const int count = static_cast<int>(settings_.mainBgSps.size());
  // Wraps any map index into the list, negative ones too, since C++ keeps the sign in a remainder.
  // With six pictures, 8 gives 2, and -1 gives -1, then 5 after adding six.
  const int index = ((TimeManger::GetTimeInfo().mapIndex % count) + count) % count;
  if (auto* image = mainBg->getComponent<engine::Image>())
    image->setSprite(settings_.mainBgSps[static_cast<size_t>(index)]);
}

// Draws the chest from the stored stars. Below the goal it leaves "open" and "star" as the layout
// set them; addStarChest() is the one that switches them both ways.
void MainScene::initStarChest() {
  const int stars = DataManager::GetGameData().stars;
  setText(starTxt, std::to_string(stars) + "/" + std::to_string(kStarGoal));
  if (auto* bar = starBar ? starBar->getComponent<engine::Image>() : nullptr)
    bar->setFillAmount(static_cast<float>(stars) / kStarGoal);
  if (stars >= kStarGoal && starCheckBtn) {
    setActive(starCheckBtn->find("open"), true);
    setActive(starCheckBtn->find("star"), false);
    isStarBoxFinish = true;
    startChestPulse();
  }
}

// One loop takes 1.2 seconds, 0.6 up to 105 percent and 0.6 back. It repeats without end until
// addStarChest() finds the chest below the goal and kills it.
void MainScene::startChestPulse() {
  if (!starCheckBtn) return;
  engine::TweenManager& tw = engine().tweens();
  tw.sequence(starCheckBtn)
      .append(tw.scale(starCheckBtn, 1.05f, 0.6f))
      .append(tw.scale(starCheckBtn, 1.0f, 0.6f))
      .setLoops(-1)
      .setId(kChestPulse);
}

// `num` may be negative, which is how a full chest closes again. From 18 stars, +3 gives 21 and
// opens it; a following -20 leaves 1 and shows it filling. The caller has to save the record.
void MainScene::addStarChest(int num) {
  GameData& data = DataManager::GetGameData();
  data.stars += num;
  setText(starTxt, std::to_string(data.stars) + "/" + std::to_string(kStarGoal));
  if (auto* bar = starBar ? starBar->getComponent<engine::Image>() : nullptr)
    bar->setFillAmount(static_cast<float>(data.stars) / kStarGoal);
  engine::Node* open = starCheckBtn ? starCheckBtn->find("open") : nullptr;
  engine::Node* filling = starCheckBtn ? starCheckBtn->find("star") : nullptr;
  if (data.stars >= kStarGoal) {
    setActive(open, true);
    setActive(filling, false);
    // The flag is tested before it is set, so a chest that is already full does not get a second
    // pulse on top of the first.
    if (!isStarBoxFinish) startChestPulse();
    isStarBoxFinish = true;
  } else {
    setActive(open, false);
    setActive(filling, true);
    isStarBoxFinish = false;
    // Killed before the scale is reset, or the pulse's next step would write its own scale over
    // it.
    engine().tweens().kill(kChestPulse);
    // A pulse stopped half-way would leave the button swollen.
    if (starCheckBtn) starCheckBtn->setLocalScale({1, 1, starCheckBtn->localScale().z});
  }
}

// --- buttons ----------------------------------------------------------------------------------

void MainScene::onStartClick() {
  // A second tap while the cover fades in must not pay for the round twice.
  if (leaving_) return;
  playSound("button");
  // This is a reference to the stored record, so what is taken below counts at once, and a failed
  // save has to put it back by hand.
  GameData& data = DataManager::GetGameData();
  // Without lives the round is paid in coins. If the price is 100 and the player has 80, nothing
  // is taken and the view slides to page 0, the shop page.
  if (data.life <= 0) {
    const int cost = GameConfig::getCostByLv(curLevel);
    if (data.coin < cost) {
      if (PageView* view = ConstValue::pageView.get()) view->srollTo(0);
      return;
    }
    data.coin -= cost;
    // Both amounts are written on each path, with the one not used set to zero. The refund below
    // relies on that, and a value left from an earlier round would be paid out again.
    ConstValue::startSpentCoin = cost;
    ConstValue::startSpentLife = 0;
    RefreshCoin(data.coin);
  } else {
    data.life -= 1;
    ConstValue::startSpentLife = 1;
    ConstValue::startSpentCoin = 0;
    RefreshLife(data.life);
  }
  // A round whose price could not be saved would be free after a restart, or lost twice:
  // it does not start, and what was taken goes back (records kept in memory only are fine).
  if (!DataManager::SetGameData() && RecordsContext::dataFolder()) {
    // Both amounts can be added without asking which was taken, because the other is zero. They
    // are cleared afterwards so that the same price cannot be given back twice.
    data.coin += ConstValue::startSpentCoin;
    data.life += ConstValue::startSpentLife;
    ConstValue::startSpentCoin = ConstValue::startSpentLife = 0;
    RefreshCoin(data.coin);
    RefreshLife(data.life);
    // The message shows at the first failure only. A start that saves clears the flag, so a later
    // failure is told again.
    if (!toldSaveFailed_) Utils::showNoPick(kCannotSaveText);
    toldSaveFailed_ = true;
    return;
  }
  toldSaveFailed_ = false;
  // Set only once the round is paid and saved. The early returns above leave it false, so the
  // player can tap again after a refusal.
  leaving_ = true;
  Utils::jumpOutScene(loadImage, "GameScene");
}

void MainScene::onHarvestClick() {
  playSound("button");
  openWindow(settings_.harvestTemplate);
  // At level 4 the guide points at this button. Opening the window completes that step: the guide
  // goes, the overlay panel is hidden and the button returns to the background's parent.
  if (curLevel == 4) {
    if (mainGrade) mainGrade->destroyGrade();
    setActive(panel, false);
    if (harvestBtn && mainBg && mainBg->parent()) harvestBtn->setParent(mainBg->parent(), true);
  }
}

void MainScene::onStarRewardClick() {
  playSound("button");
  openWindow(settings_.starRewardTemplate);
  // The same ending as in onHarvestClick(), for the guide step of level 9 and the chest button.
  if (curLevel == 9) {
    if (mainGrade) mainGrade->destroyGrade();
    setActive(panel, false);
    if (starCheckBtn && mainBg && mainBg->parent()) starCheckBtn->setParent(mainBg->parent(), true);
  }
}

void MainScene::TaskBtnClick() {
  playSound("button");
  // The guide moves on before the missions open, so that the page, as it opens, finds the
  // guide at the step that shows the day's progress.
  if (curLevel == 13 && mainGrade && mainGrade->gradeStep == 5) {
    mainGrade->gradeStep = 6;
    setActive(panel, false);
    mainGrade->destroyGrade();
    // Undoes SetTask(), which had moved the button directly under the screen's root.
    if (taskBtn && mainBg && mainBg->parent()) taskBtn->setParent(mainBg->parent(), true);
  }
  openWindow("Prefabs/page4");
}

// Opens the missions without the click sound and without moving the guide on, unlike
// TaskBtnClick().
void MainScene::ShowTaskGrade() { openWindow("Prefabs/page4"); }

void MainScene::OnMainBtnClick() {
  // Step 4 of the level 13 guide waits for this tap. The missions button is lifted one second
  // later, through the name registered in awake().
  if (curLevel == 13 && mainGrade && mainGrade->gradeStep == 4) {
    mainGrade->showGrade_13TaskBtn();
    invoke("SetTask", 1.0f);
  }
}

void MainScene::SetTask() {
  if (taskBtn) taskBtn->setParent(&node(), true);
}

void MainScene::OnLifeBtnClick() {
  playSound("showpack");
  openWindow("package/freeplay");
}

// Components are tried in order and the first one with the method ends the search, so a second one
// on the same button is not called.
bool MainScene::callOnButton(engine::Node* button, const char* method) {
  if (!button) return false;
  for (const auto& c : button->components())
    if (c->hasMethod(method)) {
      c->callMethod(method);
      return true;
    }
  return false;
}

void MainScene::OnStreakBtnClick() {
  if (callOnButton(streakBtn, "OnClick")) return;
  // A layout whose button has no countdown still opens the streak window, showing the
  // count only: nothing waits for it.
  playSound("button");
  openWindow("Prefabs/winstreak");
}

void MainScene::OnPackBtnClick() {
  // A countdown on the button handles the tap alone. The rest is for a button without one and
  // picks the window from the stored offer id.
  if (callOnButton(packBtn, "OnClick")) return;
  playSound("showpack");
  switch (TimeManger::GetTimeInfo().packId) {
    case kWelcomePack: openWindow("Prefabs/welcomepack"); break;
    case kLimitedPack: openWindow("Prefabs/limitedpack"); break;
    case kRemoveAdPack: openWindow("Prefabs/removead"); break;
    case kLuxuryPack: openWindow("package/luxury"); break;
    default: break;  // no offer runs
  }
}

void MainScene::onVideoClick() {
  playSound("button");
  if (PageView* view = ConstValue::pageView.get()) view->srollTo(0);
}

// --- windows that open by themselves ------------------------------------------------------

engine::Node* MainScene::openWindow(const std::string& path) { return WindowFrame::open(path, &node(), "MainScene"); }

// A component with its own "show" decides how the button looks. Otherwise the button is visible
// exactly while its timer's stamp differs from -1, the value for a timer that is not running.
void MainScene::showTimer(engine::Node* button, const char* timer) {
  if (!button || callOnButton(button, "show")) return;
  // Until the countdown exists the button is a frame, shown while its timer would run.
  const TimeInfo& info = TimeManger::GetTimeInfo();
  // Every name other than "streak" is taken to mean the offer timer.
  const bool running = std::string(timer) == "streak" ? info.winStreakTime != -1 : info.packTime1 != -1;
  button->setActive(running);
}

// Returns true when the gift, its frame or the missions page was opened, which keeps start() from
// opening the streak window too. Below level 14, or while the sticker flags forbid it, it returns
// before the missions are even loaded.
bool MainScene::WelComeBack() {
  TimeInfo& info = TimeManger::GetTimeInfo();
  if (curLevel < 14 || !info.gradePaster || info.lockPaster) return false;
  const int today = dayKey();
  if (!WelcomeBack::giftDue(info, engine().settings(), RecordsContext::clock())) return OpenTaskLayer();
  engine::Node* window = openWindow(WelcomeBack::kTemplate);
  HomeWindow* gift = findHomeWindow(window);
  // The callback runs when the player closes the window, and by then this screen may be gone. The
  // reference then yields null, where a captured `this` would dangle.
  engine::ComponentRef<MainScene> self(this);
  auto thenMissions = [self] {
    if (MainScene* m = self.get()) m->OpenTaskLayer();
  };
  if (WindowFrame* frame = window ? window->getComponent<WindowFrame>() : nullptr) {
    // Only the gift's frame shows: the day's gift is not used up, it waits for its window.
    frame->setCallBack(thenMissions);
    return true;
  }
  if (!gift) {
    // Without its window the day's gift waits for a later start rather than being used up.
    if (window) {
      engine::logWarn("MainScene: \"Prefabs/welcomeBack\" has no window controller; it is closed");
      window->destroy();
    }
    return OpenTaskLayer();
  }
  // The first amount is looked up by level, the second is a fixed 2.
  gift->SetReward({{0, GameConfig::getWildByLv(curLevel)}, {1, 2}});
  gift->setCallBack(thenMissions);
  // The day is written only on this path, where a real gift window took the reward. The paths
  // above leave it alone, so the gift stays due.
  info.welcomeDay = today;
  TimeManger::SetTimeInfo();
  // The gift is noted in the settings as well as in the record, since giftDue() is given both to
  // decide.
  WelcomeBack::rememberGift(engine().settings(), RecordsContext::clock());
  return true;
}

bool MainScene::OpenTaskLayer() {
  // Not a new mission day (or a clock set back before the day of the last deal): the day's
  // missions are loaded so that rounds count toward them.
  if (!missionDayDue(TimeManger::GetTimeInfo(), engine().settings(), RecordsContext::clock())) {
    TaskManager::GetTaskList();
    return false;
  }
  // Goes through the button's handler rather than straight to the window, so the sound plays and a
  // waiting guide step moves on.
  TaskBtnClick();
  return true;
}

void MainScene::OpenWinStreak() {
  TimeInfo& info = TimeManger::GetTimeInfo();
  // A negative winCount means the streak has not begun. It is set to 0 below, so this introduction
  // happens once.
  if (curLevel <= ConstValue::OpenStreakLv || info.winCount >= 0) return;
  playSound("showpack");
  info.winStreakTime = secondStamp();
  info.winCount = 0;
  TimeManger::SetTimeInfo();
  setActive(streakBtn, true);
  // Called after the stamp is stored, because showTimer() reads it and would hide a plain button
  // whose timer still held -1.
  showTimer(streakBtn, "streak");
  openWindow("Prefabs/winstreak");
}

// Looks at the first three missions, or fewer if the list is shorter, for one whose percent has
// reached 1 while `finish` is still unset.
bool MainScene::CheckMission() {
  const auto& list = TaskManager::curTaskLists;
  const size_t n = std::min<size_t>(list.size(), 3);
  for (size_t i = 0; i < n; ++i)
    if (!list[i].finish && list[i].percent >= 1) return true;
  return false;
}

void MainScene::TaskComplete() {
  if (curLevel > 13 && CheckMission()) openWindow("Prefabs/page4");
}

// Levels 16, 27 and 37 each have a fixed offer. Above 50 an offer comes every eighth level, at 53,
// 61, 69 and so on, as 53 % 8 is 5.
void MainScene::showPack() {
  if (curLevel == 16) {
    showWelcomePack();
  } else if (curLevel == 27) {
    showLimitedPack();
  } else if (curLevel == 37) {
    showRemoveAdPack();
  } else if (curLevel > 50 && curLevel % 8 == 5) {
    TimeInfo& info = TimeManger::GetTimeInfo();
    // Changes the stored record, and the openOffer() call behind each case below saves it.
    // Counting up from 0 gives limited, big, welcome, then limited again.
    info.showpacktime += 1;
    switch (info.showpacktime % 3) {
      case 1: showLimitedPack(); break;
      case 2: showBigPack(); break;
      default: showWelcomePack(); break;
    }
  }
}

void MainScene::ShowRate() {
  if (TimeManger::GetTimeInfo().isRate) return;
  // True at levels 21, 41, 61 and so on, until isRate is set.
  if (curLevel > 20 && curLevel % 20 == 1) openWindow("Prefabs/rate");
}

// There is one stamp and one id, so a new offer replaces the one running. Both are stored before
// showTimer() and the window, which depend on them.
void MainScene::openOffer(const std::string& path, int packId) {
  playSound("showpack");
  TimeInfo& info = TimeManger::GetTimeInfo();
  info.packTime1 = secondStamp();
  info.packId = packId;
  TimeManger::SetTimeInfo();
  setActive(packBtn, true);
  showTimer(packBtn, "offer");
  openWindow(path);
}

void MainScene::showRemoveAdPack() { openOffer("Prefabs/removead", kRemoveAdPack); }
void MainScene::showLimitedPack() { openOffer("Prefabs/limitedpack", kLimitedPack); }
void MainScene::showWelcomePack() { openOffer("Prefabs/welcomepack", kWelcomePack); }
void MainScene::showBigPack() { openOffer("package/luxury", kLuxuryPack); }

// Starts no timer and leaves the running offer as it is.
void MainScene::showFreePack() {
  playSound("showpack");
  openWindow("Prefabs/startPasterPack");
}

// Builds the component from a template's parameters. A key that is absent keeps its default from
// Settings; one of the wrong type sets `error` and returns null, so no half-configured component
// is added.
void MainScene::registerTemplateType() {
  engine::Templates::registerComponent(
      "MainScene", [](engine::Node& node, const nlohmann::json& params, std::string& error) -> engine::Component* {
        Settings s;
        if (const auto it = params.find("mainBgSps"); it != params.end()) {
          if (!it->is_array()) {
            error = "\"mainBgSps\": expected a list of sprite paths";
            return nullptr;
          }
          for (const auto& p : *it) {
            if (!p.is_string()) {
              error = "\"mainBgSps\": expected a list of sprite paths";
              return nullptr;
            }
            s.mainBgSps.push_back(p.get<std::string>());
          }
        }
        // Each pair ties a key to the address of its field, so another template path needs just
        // one more pair here.
        for (auto [key, field] :
             {std::pair{"harvestTemplate", &s.harvestTemplate}, std::pair{"starRewardTemplate", &s.starRewardTemplate},
              std::pair{"shopPage", &s.shopPage}, std::pair{"pasterPage", &s.pasterPage},
              std::pair{"teamPage", &s.teamPage}}) {
          const auto it = params.find(key);
          if (it == params.end()) continue;
          if (!it->is_string()) {
            error = std::string("\"") + key + "\": expected a template path";
            return nullptr;
          }
          *field = it->get<std::string>();
        }
        return node.addComponent<MainScene>(std::move(s));
      });
}

}  // namespace tarnvale
