/*
 * Counts the collected, duplicate and new stickers of the five album pages, shows them on the home
 * screen and runs the season clock. awake() binds the buttons and names the timer method; start()
 * then loads the album, draws it through initUi() and, from the album level on, schedules Timer()
 * each second. initUi() computes total, which pasterBtnClick() later compares with the album size
 * to pay the big reward. Season date and reward flags live in the shared TimeInfo record, and the
 * windows opened from here report back through initUi() or Refresh().
 */
#include "game/album/PasterPage.h"

#include <nlohmann/json.hpp>

#include "engine/resources/JsonFields.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/anim/Effects.h"
#include "engine/core/Log.h"
#include "engine/resources/Templates.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/album/AlbumRules.h"
#include "game/album/PasterLayer.h"
#include "game/album/PasterManager.h"
#include "game/map/MainScene.h"
#include "game/map/PageView.h"
#include "game/records/DataManager.h"
#include "game/records/RecordsContext.h"
#include "game/records/TimeKeys.h"
#include "game/records/TimeManger.h"
#include "game/rewards/MyReward.h"
#include "game/services/CloudSdk.h"
#include "game/table/ConstValue.h"
#include "uikit/AudioManger.h"
#include "uikit/Utils.h"
#include "uikit/WindowParts.h"

namespace tarnvale {
namespace {

// The album's place in the home screen's paged view.
constexpr int kAlbumPageIndex = 2;

void playSound(const char* name) { AudioManger::getInstance().PlaySound(name, 0); }

void setText(engine::Node* n, const std::string& s) {
  if (auto* t = n ? n->getComponent<engine::Text>() : nullptr) t->setText(s);
}

void setFill(engine::Node* n, float f) {
  if (auto* img = n ? n->getComponent<engine::Image>() : nullptr) img->setFillAmount(f);
}

}  // namespace

// Null means either that the home screen has no album page node or that the node holds no
// PasterPage, so callers must test the result.
PasterPage* PasterPage::onHome(MainScene& main) {
  if (!main.pasterPage) return nullptr;
  return main.pasterPage->getComponentInChildren<PasterPage>();
}

int PasterPage::level() const { return DataManager::GetGameData().curlevel; }

void PasterPage::awake() {
  resetTest = windowPart(*this, "resetTime/Text");
  for (int k = 1; k <= 5; ++k) {
    // k is captured by value, so each button keeps its own page number 1..5 after the loop has
    // ended.
    windowButton(*this, "group" + std::to_string(k), [this, k] { showDetail(k); });
    windowPart(*this, "group" + std::to_string(k) + "/new")->setActive(false);
  }
  windowButton(*this, "recycleBtn", [this] { showRecover(); });
  windowButton(*this, "infoBtn", [this] { showInfo(); });
  // Two separate locks: "lock" stands for a level that is too low, "lock2" for the closed days of
  // a season. Both start hidden; start() and Timer() raise them.
  windowPart(*this, "lock")->setActive(false);
  windowPart(*this, "lock2")->setActive(false);
  defineMethod("Timer", [this] { Timer(); });
}

void PasterPage::start() {
  // The badge of new stickers stands on the album tab, where it shows from every page.
  if (MainScene* m = ConstValue::main.get()) {
    dotBg = m->node().find("bottomBg/dotBg");
    if (engine::Node* tab = m->node().find("bottomBg/normal2"))
      if (auto* b = tab->getComponent<engine::Button>()) b->addClick([this] { pasterBtnClick(); });
    // A swipe onto the album counts as its tab.
    if (auto* view = m->node().find("PageView") ? m->node().find("PageView")->getComponent<PageView>() : nullptr) {
      // The page view keeps this handler, so it holds a component reference instead of a bare
      // pointer and does nothing once the page is gone.
      engine::ComponentRef<PasterPage> self(this);
      view->OnPageChanged.push_back([self](int index) {
        if (index == kAlbumPageIndex)
          if (PasterPage* p = self.get()) p->pasterBtnClick();
      });
    }
  }
  // Without a home screen, or without the badge on its bar, the page falls back to a badge of its
  // own.
  if (!dotBg) dotBg = windowPart(*this, "dotBg");
  const int lv = level();
  if (lv < kAlbumLevel) windowPart(*this, "lock")->setActive(true);
  // The list must be loaded before initUi() below, which counts straight from the album in memory.
  PasterManager::LoadPasterList();
  if (lv >= kAlbumLevel) invokeRepeating("Timer", 0, 1);
  initUi();
}

// Recounts everything from the album, so it can be called after any change. A sticker with num 3
// adds 1 to its page's count and 2 to the duplicates; one with num 0 adds nothing.
void PasterPage::initUi() {
  const PasterAlbum& album = PasterManager::album();
  int duplicates = 0;
  total = 0;
  for (int k = 1; k <= 5; ++k) {
    int count = 0;
    bool hasNew = false;
    for (const Paster& p : album[static_cast<size_t>(k - 1)]) {
      if (p.num > 0) {
        ++count;
        duplicates += p.num - 1;
      }
      // pasterNew holds album indices, not stickers, so each sticker is turned into its index
      // before the search.
      if (std::find(PasterManager::pasterNew.begin(), PasterManager::pasterNew.end(), PasterManager::albumIndex(p)) !=
          PasterManager::pasterNew.end())
        hasNew = true;
    }
    const std::string jd = "pasterJd_" + std::to_string(k);
    setText(windowPart(*this, jd + "/Text"), std::to_string(count) + "/12");
    setFill(windowPart(*this, jd + "/bar"), static_cast<float>(count) / 12.0f);
    // The mark is only ever switched on here; showDetail() switches it off when the page is
    // opened.
    if (hasNew) windowPart(*this, "group" + std::to_string(k) + "/new")->setActive(true);
    total += count;
  }
  const int all = PasterManager::kAlbumSize;
  // The integer division rounds down, so 59 of 60 stickers show 98% and 100% appears only for a
  // full album.
  setText(windowPart(*this, "complete/Text"), std::to_string(total * 100 / all) + "%");
  setFill(windowPart(*this, "complete/bar"), static_cast<float>(total) / static_cast<float>(all));
  // A full album keeps its normal bar until the reward is taken; the finished look needs both
  // conditions.
  if (total == all && TimeManger::GetTimeInfo().bigReward) showCompleted();

  engine::Node* recycle = windowPart(*this, "recycleBtn");
  auto* button = recycle->getComponent<engine::Button>();
  if (button) button->setInteractable(duplicates > 0);
  windowPart(*this, "recycleBtn/addbtn")->setActive(duplicates > 0);
  if (duplicates > 0) setText(windowPart(*this, "recycleBtn/addbtn/Text"), std::to_string(duplicates));

  const int fresh = static_cast<int>(PasterManager::pasterNew.size());
  if (dotBg) {
    dotBg->setActive(fresh > 0);
    if (fresh > 0) setText(dotBg->find("Text"), std::to_string(fresh));
  }
}

void PasterPage::showCompleted() {
  engine::Node* complete = windowPart(*this, "complete");
  if (auto* img = complete->getComponent<engine::Image>()) img->setSprite(completeSp2);
  windowPart(*this, "complete/bar")->setActive(false);
  windowPart(*this, "complete/barbg")->setActive(false);
  windowPart(*this, "complete/Text")->setActive(false);
}

// One step of the season clock. The phase follows from the whole days since pasterStartDate, and
// the countdown combines those days with the seconds left today.
void PasterPage::Timer() {
  TimeInfo& info = TimeManger::GetTimeInfo();
  const engine::LocalClock& clock = RecordsContext::clock();
  const int d = elapsedDays(info.pasterStartDate, clock);
  ticks = secondsLeftToday(clock);
  switch (seasonPhase(d)) {
    case SeasonPhase::NewSeason:
      info.lockPaster = false;
      // Storing today as the start makes the next tick count from today. With the old date left in
      // place, each tick would find a new season again and clear the album.
      info.pasterStartDate = todayDate(clock);
      TimeManger::SetTimeInfo();
      PasterManager::ClearPasterList();
      windowPart(*this, "lock2")->setActive(false);
      initUi();
      // d was measured from the old start date, so the countdown of the fresh season is given day
      // 0 instead.
      setText(resetTest, seasonCountdown(0, ticks));
      break;
    case SeasonPhase::Locked:
      info.lockPaster = true;
      windowPart(*this, "lock2")->setActive(true);
      // Nothing more is counted down in the closed days, so the repeat ends here; start() is what
      // schedules it.
      cancelInvoke("Timer");
      break;
    case SeasonPhase::ClockBack:
      // The season began after today: the clock was set back. Neither a new season (that
      // would empty the album) nor a countdown of months: the season starts over from
      // today with every sticker kept.
      engine::logWarn("album: the season began after today (the clock went back); it starts again from today");
      info.pasterStartDate = todayDate(clock);
      info.lockPaster = false;
      TimeManger::SetTimeInfo();
      setText(resetTest, seasonCountdown(0, ticks));
      break;
    case SeasonPhase::LastDay:
    case SeasonPhase::Open:
      info.lockPaster = false;
      setText(resetTest, seasonCountdown(d, ticks));
      break;
  }
}

void PasterPage::pasterBtnClick() {
  const int lv = level();
  if (lv < kAlbumLevel) return;
  TimeInfo& info = TimeManger::GetTimeInfo();
  MainScene* m = ConstValue::main.get();
  // showGrade() stands last in the chain, so it is called only at exactly the album level, with
  // gradePaster unset and a grade object at hand. Its true result starts the unlocking show below.
  if (lv == kAlbumLevel && !info.gradePaster && m && m->mainGrade && m->mainGrade->showGrade()) {
    engine::Node* lock = windowPart(*this, "lock");
    // start() leaves the lock hidden at this level, so it is raised here just to be faded out. The
    // delayed call turns it off after 2 s, and until then showDetail() and showRecover() refuse to
    // open.
    lock->setActive(true);
    Utils::hideTransAll2(lock, 1.0f, 1.0f);
    engine().tweens().delayedCall(
        2.0f, [lock] { lock->setActive(false); }, &node());
    engine::Effects::spawn(engine(), "Particals/cardHide", &node(), {});
    for (int i = 1; i <= 5; ++i) {
      Utils::popScale(windowPart(*this, "group" + std::to_string(i)), 1.8f + 0.1f * static_cast<float>(i));
      Utils::popScale(windowPart(*this, "pasterJd_" + std::to_string(i)), 1.8f + 0.1f * static_cast<float>(i));
    }
  }
  // This hides the badge but leaves pasterNew as it is, so a later initUi() shows the badge again
  // while the list has entries.
  if (dotBg) dotBg->setActive(false);
  // total comes from the last initUi(), so that must have run since the album changed. The
  // bigReward flag keeps later clicks from paying again.
  if (total == PasterManager::kAlbumSize && !info.bigReward) {
    // Credited first, then marked taken: both in this step, the coins saved by the popup.
    MyReward::give({{0, kAlbumReward}}, {});
    info.bigReward = true;
    TimeManger::SetTimeInfo();
    showCompleted();
    CloudSdk::CloudEvent("Paster_big_reward", "level", lv);
  }
}

// Called when a pack window closes or a recycling ends. At the album level it also asks for the
// grade, under the same conditions as the tab click but without the unlocking show.
void PasterPage::Refresh() {
  initUi();
  MainScene* m = ConstValue::main.get();
  if (level() == kAlbumLevel && !TimeManger::GetTimeInfo().gradePaster && m && m->mainGrade) m->mainGrade->showGrade();
}

void PasterPage::showDetail(int k) {
  if (windowPart(*this, "lock")->activeSelf() || windowPart(*this, "lock2")->activeSelf()) return;
  playSound("button");
  MainScene* m = ConstValue::main.get();
  // The detail window hangs on the home screen's node when there is one, and on this page
  // otherwise.
  engine::Node* parent = m ? &m->node() : &node();
  engine::Node* window = engine().templates().instantiate(pasterLayer, parent);
  if (auto* layer = window ? window->getComponent<PasterLayer>() : nullptr) {
    // The detail window is handed initUi() as its callback, so that the counts, marks and badge
    // here can be drawn again from the album.
    layer->setCallBack([this] { initUi(); });
    layer->show(k);
  }
  windowPart(*this, "group" + std::to_string(k) + "/new")->setActive(false);
}

void PasterPage::showRecover() {
  if (windowPart(*this, "lock")->activeSelf() || windowPart(*this, "lock2")->activeSelf()) return;
  if (MainScene* m = ConstValue::main.get()) m->openWindow("Prefabs/recoverlayer");
}

// Unlike the detail and recycling windows, the help opens with either lock up.
void PasterPage::showInfo() {
  if (MainScene* m = ConstValue::main.get()) m->openWindow("Prefabs/howto");
}

void PasterPage::registerTemplateType() {
  using engine::Component;
  using engine::Node;
  using nlohmann::json;
  namespace jf = engine::jsonfields;
  engine::Templates::registerComponent("PasterPage",
                                       [](Node& node, const json& params, std::string& error) -> Component* {
                                         std::string layer = "Prefabs/pasterLayer";
                                         std::string done = "paster/complete_done";
                                         // The component is added only after both parameters have
                                         // been read. A rejected one returns null with the error
                                         // filled in and leaves the node without a half-configured
                                         // page.
                                         if (!jf::optionalString(params, "pasterLayer", layer, error) ||
                                             !jf::optionalString(params, "completeSp2", done, error))
                                           return nullptr;
                                         auto* page = node.addComponent<PasterPage>();
                                         page->pasterLayer = layer;
                                         page->completeSp2 = done;
                                         return page;
                                       });
}

}  // namespace tarnvale
