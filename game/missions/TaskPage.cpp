/*
 * Runs the daily missions window. On waking it brings the day's record into range, keeps, loads or
 * deals the missions, draws them and then walks the rows. A newly complete row is recorded and
 * saved before its animation, whose end leads to a sticker pack, the next row or a fresh set. The
 * records and the static mission lists hold the state, and initData redraws from them. While busy_
 * is set, changes, closing and the midnight restart are held off; completeMission or the
 * animations it starts clear it.
 */
#include "game/missions/TaskPage.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/anim/Effects.h"
#include "engine/core/Log.h"
#include "engine/resources/Templates.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/album/PasterReward.h"
#include "game/map/MainScene.h"
#include "game/map/PageView.h"
#include "game/missions/MissionRules.h"
#include "game/missions/TaskManager.h"
#include "game/records/DataManager.h"
#include "game/records/RecordsContext.h"
#include "game/records/TimeKeys.h"
#include "game/records/TimeManger.h"
#include "game/services/CloudSdk.h"
#include "game/table/ConstValue.h"
#include "uikit/AudioManger.h"
#include "uikit/ScreenFit.h"
#include "uikit/Utils.h"
#include "uikit/WindowParts.h"

namespace tarnvale {
namespace {

using engine::Node;
using engine::NodeHandle;
using engine::Vec3;

// Length, in the bar's local units, over which progressGlow spreads the day's span.
constexpr float kBarWidth = 580;
// Where the life of the third row leaves from on the home screen, and where it lands
// when the home screen has no lives counter to aim at.
constexpr Vec3 kLifeFrom{101, -19.6f, 0};
constexpr Vec3 kLifeFallback{-280, 928, 0};

void playSound(const char* name) { AudioManger::getInstance().PlaySound(name, 0); }

// A missing node, or one without a Text, is passed over silently.
void setText(Node* n, const std::string& s) {
  if (auto* t = n ? n->getComponent<engine::Text>() : nullptr) t->setText(s);
}

// Clamped because a mission counted past its target has a percent above 1.
void setFill(Node* n, float f) {
  if (auto* image = n ? n->getComponent<engine::Image>() : nullptr) image->setFillAmount(std::clamp(f, 0.0f, 1.0f));
}

// Not capped: 12 completed give 0.8 and 18 give 1.2, so the users of this value clamp it.
float dayFill(int completed) { return static_cast<float>(completed) / static_cast<float>(kDayBarSpan); }

}  // namespace

void TaskPage::registerTemplateType() {
  engine::Templates::registerComponent(
      "TaskPage", [](Node& node, const nlohmann::json& params, std::string& error) -> engine::Component* {
        const auto it = params.find("iconSps");
        // The list must cover each mission kind, since initData looks icons up as id - 1 without a
        // further test. A wrong list refuses the component with a reason.
        bool ok = it != params.end() && it->is_array() && it->size() == kKinds;
        if (ok)
          for (const auto& p : *it) ok = ok && p.is_string();
        if (!ok) {
          error = "\"iconSps\": expected 13 sprite paths, one per mission kind";
          return nullptr;
        }
        std::vector<std::string> icons;
        for (const auto& p : *it) icons.push_back(p.get<std::string>());
        return node.addComponent<TaskPage>(std::move(icons));
      });
}

void TaskPage::awake() {
  closeBtn = windowButton(*this, "closeBtn", [this] { OnClose(); });
  restTest = windowPart(*this, "time/Text");
  totalBar = windowPart(*this, "Progress/bar/fill");
  for (int i = 0; i < kRows; ++i) {
    const std::string k = std::to_string(i + 1);
    missBgs[i] = windowPart(*this, "View/miss" + k);
    completeBgs[i] = windowPart(*this, "View/complete" + k);
    taskBars[i] = windowPart(*this, "View/miss" + k + "/bar/fill");
    // The row number is captured by value, as the loop variable is gone by the time a button is
    // tapped.
    changeBtns_[i] = windowButton(*this, "View/miss" + k + "/btn", [this, i] { changeMiss(i); });
  }
  // The timers call these by name, so they are defined before initRest starts the countdown.
  defineMethod("Timer", [this] { Timer(); });
  defineMethod("checkMission", [this] { checkMission(); });

  Node* view = windowPart(*this, "View");
  Node* progress = windowPart(*this, "Progress");
  ScreenFit::applyNarrow(view);
  ScreenFit::applyNarrow(progress);
  Utils::popScale(windowPart(*this, "title"), 0.1f);
  Utils::popTrans(windowPart(*this, "bghg"), 0);

  missions_ = DataManager::GetGameData().curlevel >= kMissionLevel;
  if (missions_) {
    TaskManager::LoadTaskConfig();
    // Pool positions run up to 12 and index the catalogue directly, so a shorter catalogue cannot
    // be dealt from.
    if (!TaskManager::taskConfig || TaskManager::taskConfig->task.size() < static_cast<size_t>(kKinds)) {
      engine::logWarn("missions: no mission catalogue to deal from; the window shows its frame only");
      missions_ = false;
    }
  }
  if (!missions_) {
    // Below the missions' level: the frame, its title and its close button only.
    view->setActive(false);
    progress->setActive(false);
    windowPart(*this, "time")->setActive(false);
    return;
  }
  // The order matters: the first call settles which missions are held, the second draws them, and
  // the third starts on the completed ones.
  initRest();
  initData();
  taskBtnClick();
}

// --- the day -------------------------------------------------------------------------------------

void TaskPage::initRest() {
  // Settles the mission day: keeps the held missions while the day lasts, else clears the day's
  // counts and deals anew. Timer runs it again when midnight passes, so it must bear repeating.
  TimeInfo& info = TimeManger::GetTimeInfo();
  // Repaired first, as the price and the pack index are worked out from these values.
  if (checkMissionRecord(info)) TimeManger::SetTimeInfo();
  const engine::LocalClock& clock = RecordsContext::clock();
  const int today = dayKey();
  lastDay = info.taskDay;
  if (!missionDayDue(info, engine().settings(), clock)) {
    changeCount = info.changeCount;
    bool held = TaskManager::GetTaskList();
    // Checked before a saved id is used as an index. The catalogue is present here, because awake
    // stops earlier without one.
    if (held && !checkHeldMissions(TaskManager::curTaskLists, *TaskManager::taskConfig)) {
      engine::logWarn("missions: the saved missions are dealt anew");
      // Their positions left the pool when they were loaded or dealt, so they go back; ids that
      // have no place in the pool are left out.
      for (const Task& t : TaskManager::curTaskLists)
        if (t.id >= 1 && t.id <= kKinds && t.id != 6) TaskManager::taskNotes.push_back(t.id - 1);
      TaskManager::curTaskLists.clear();
      held = false;
    }
    if (!held) get3Task();
  } else {
    // The day's counts restart together with the day key in one save. A count left behind would
    // price changes or give packs by the day before.
    info.changeCount = 0;
    info.taskDay = today;
    info.completeMissionNum = 0;
    info.packetLv = 0;
    TimeManger::SetTimeInfo();
    rememberMissionDay(engine().settings(), clock);
    changeCount = 0;
    lastDay = today;
    for (const Task& t : TaskManager::curTaskLists)
      if (t.id >= 1 && t.id <= kKinds && t.id != 6) TaskManager::taskNotes.push_back(t.id - 1);
    // Cleared because get3Task appends; otherwise the old missions would keep the rows.
    TaskManager::curTaskLists.clear();
    get3Task();
    rowsAppear();
  }
  ticks = secondsLeftToday();
  showCountdown();
  // Stops the countdown of an earlier run, so that a second pass does not leave two ticking.
  cancelInvoke("Timer");
  invokeRepeating("Timer", 1, 1);
}

void TaskPage::get3Task() {
  // Appends a full set, so the list has to be empty here; one save covers all the draws.
  for (int i = 0; i < kRows; ++i) getTask();
  TaskManager::SaveTaskList();
}

void TaskPage::getTask() {
  auto& pool = TaskManager::taskNotes;
  if (pool.empty()) {
    engine::logWarn("missions: the pool of missions to deal is empty; it is filled again");
    pool = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12};
  }
  const int at = engine().random().range(0, static_cast<int>(pool.size()));
  // The pool gives a position and the catalogue the entry there: position 6 is the seventh entry.
  // The reference points into the catalogue, so erasing from the pool does not touch it.
  const TaskData& entry = TaskManager::taskConfig->task[static_cast<size_t>(pool[static_cast<size_t>(at)])];
  TaskManager::AddTaskList(entry.id, 0, 0, entry.normal, 0);
  pool.erase(pool.begin() + at);
}

void TaskPage::rowsAppear() {
  for (int i = 0; i < kRows; ++i) {
    Node* row = missBgs[i];
    // Shrunk to nothing at once, so that no row shows before its turn at 0.4, 0.5 or 0.6 seconds.
    row->setLocalScale(0);
    const float delay = 0.4f + 0.1f * static_cast<float>(i);
    Utils::popScale(row, delay);
    // The callback holds a handle instead of the pointer, because the row may be gone when it
    // fires.
    const NodeHandle rowH = row->handle();
    engine().tweens().delayedCall(
        delay,
        [this, rowH] {
          if (Node* r = rowH.get()) burstAt(r, 1.0f);
        },
        &node());
  }
}

void TaskPage::burstAt(Node* row, float lifetime) {
  if (!row || !row->activeInHierarchy()) return;
  // Placed under the row's parent at the row's position, so the effect does not take on the row's
  // own scale while that is animated.
  Node* fx = engine::Effects::spawn(engine(), "Particals/Particles", row->parent(), row->localPosition());
  if (!fx) return;
  const NodeHandle fxH = fx->handle();
  engine().tweens().delayedCall(
      lifetime,
      [fxH] {
        if (Node* n = fxH.get()) n->destroy();
      },
      fx);
}

void TaskPage::showCountdown() { setText(restTest, restText(ticks)); }

void TaskPage::Timer() {
  TimeInfo& info = TimeManger::GetTimeInfo();
  // During the album lock the countdown text stands still, but the timer keeps running and picks
  // up again if the lock lifts.
  if (info.lockPaster) {
    windowPart(*this, "lock2")->setActive(true);
    return;
  }
  ticks = secondsLeftToday();
  showCountdown();
  // Midnight passed with the window open; a completion on screen finishes first.
  if (!busy_ && missionDayDue(info, engine().settings(), RecordsContext::clock(), true)) {
    // initRest starts a new countdown itself; initData has to follow it to draw the new missions.
    cancelInvoke("Timer");
    initRest();
    initData();
  }
}

// --- the rows ------------------------------------------------------------------------------------

std::string TaskPage::title(int row) const {
  // Needs an id within the catalogue, which the check in initRest ensures for saved missions.
  const Task& t = TaskManager::curTaskLists[static_cast<size_t>(row)];
  std::string s = TaskManager::taskConfig->task[static_cast<size_t>(t.id - 1)].name;
  if (t.withoutLosing) s += " without losing";
  return s;
}

void TaskPage::setRowsShown(bool shown) {
  for (int i = 0; i < kRows; ++i) {
    missBgs[i]->setActive(shown);
    // The ticked look is hidden in both cases; initData decides which rows get it.
    completeBgs[i]->setActive(false);
  }
}

void TaskPage::initData() {
  // Redraws the window from the records without changing them, so it can follow any change to the
  // missions or the day's counts.
  const TimeInfo& info = TimeManger::GetTimeInfo();
  const auto& list = TaskManager::curTaskLists;
  const std::string cost = std::to_string(changeCost(changeCount));
  for (int i = 0; i < kRows && i < static_cast<int>(list.size()); ++i) {
    const Task& t = list[static_cast<size_t>(i)];
    const std::string name = title(i);
    const std::string& icon = iconSps[static_cast<size_t>(t.id - 1)];
    // Both looks are filled, since the completion animation swaps to the second without drawing it
    // anew.
    for (Node* row : {missBgs[i], completeBgs[i]}) {
      setText(row->childNamed("Text"), name);
      if (Node* n = row->childNamed("icon"))
        if (auto* image = n->getComponent<engine::Image>()) {
          image->setSprite(icon);
          image->setNativeSize();
        }
    }
    setText(missBgs[i]->find("Text2"), std::to_string(t.completeNum) + "/" + std::to_string(t.targetNum));
    setText(missBgs[i]->find("btn/num"), cost);
    missBgs[i]->setActive(!t.finish);
    completeBgs[i]->setActive(t.finish);
    if (t.finish) {
      missBgs[i]->setAlpha(1);
      // Puts the tick in its final state, because checkMission sets it large and transparent for
      // its entrance.
      if (Node* gou = completeBgs[i]->childNamed("gou")) {
        gou->setLocalScale(1);
        gou->setAlpha(1);
      }
    }
    setFill(taskBars[i], t.percent);
  }
  setFill(totalBar, dayFill(info.completeMissionNum));
  // The count goes on past the bar, so 17 completed still read "15/15".
  setText(windowPart(*this, "Progress/num"),
          std::to_string(std::min(info.completeMissionNum, kDayBarSpan)) + "/" + std::to_string(kDayBarSpan));
  // The packs of the day already given stand faded on the bar.
  for (int k = 1; k <= kPacksPerDay; ++k)
    windowPart(*this, "Progress/kabao" + std::to_string(k))->setAlpha(k <= info.packetLv ? 0.45f : 1.0f);
  const bool clear = info.packetLv >= kPacksPerDay;
  Node* done = windowPart(*this, "View/clear");
  done->setActive(clear);
  // Has to come after the loop above, which has just turned rows on.
  if (clear) setRowsShown(false);
}

// --- completions ---------------------------------------------------------------------------------

void TaskPage::taskBtnClick() {
  const int level = DataManager::GetGameData().curlevel;
  if (level < kMissionLevel) return;
  // Opened from the home guide's missions step: the guide points at the day's progress.
  if (MainScene* m = ConstValue::main.get();
      level == kMissionLevel && m && m->mainGrade && m->mainGrade->gradeStep == 6)
    m->mainGrade->showTaskComplete();
  ticks = secondsLeftToday();
  missionIndex = 0;
  // Once the day's three packs are given, no rows are walked and the window stays free to close.
  if (TimeManger::GetTimeInfo().packetLv <= 2) {
    setBusy(true);
    checkMission();
  }
}

void TaskPage::checkMission() {
  // Handles one row per pass. A row that is incomplete or already recorded leads straight to the
  // next; a newly complete one plays out and comes back here through afterCompletion.
  if (closed_) return;
  setBusy(true);
  closeBtn->node().setActive(false);
  auto& list = TaskManager::curTaskLists;
  // Advanced before anything else, so the next call, direct or delayed, meets the next row.
  const int i = missionIndex++;
  if (i >= kRows || i >= static_cast<int>(list.size())) {
    // Every row looked at: a pack the day's count earned on an earlier visit (the game was
    // left while its box turned) is given now, then the set is looked at.
    if (!showPasterPack()) completeMission();
    return;
  }
  Task& t = list[static_cast<size_t>(i)];
  // The finish mark means the row was already counted, which keeps it from paying again when the
  // window is opened another time.
  if (t.finish || t.percent < 1) {
    checkMission();
    return;
  }
  // Row i is complete: recorded and saved at once, with the life of the third row, so that
  // leaving the game during the animation loses nothing and pays nothing twice.
  playSound("challenge_complete");
  TaskManager::taskNotes.push_back(t.id - 1);
  t.finish = true;
  TimeInfo& info = TimeManger::GetTimeInfo();
  info.completeMissionNum += 1;
  TaskManager::SaveTaskList();
  TimeManger::SetTimeInfo();
  if (i == kLifeRow) add1Life();

  Node* row = missBgs[i];
  Node* done = completeBgs[i];
  // Shown unticked although it is already recorded, so that the animation has a change to show.
  row->setActive(true);
  row->setAlpha(1);
  done->setActive(false);
  setFill(taskBars[i], t.percent);
  setText(row->find("Text2"), std::to_string(t.completeNum) + "/" + std::to_string(t.targetNum));
  Node* gou = done->childNamed("gou");
  if (!gou) gou = windowPart(*this, "View/complete" + std::to_string(i + 1) + "/gou");
  gou->setLocalScale(3);
  gou->setAlpha(0);

  engine::TweenManager& tw = engine().tweens();
  // Copied now, so that the callbacks show the count this row reached.
  const int completed = info.completeMissionNum;
  const NodeHandle rowH = row->handle();
  const NodeHandle doneH = done->handle();
  // The swap to the ticked look comes after 0.5 + 0.2 + 0.2 + 0.5 = 1.4 seconds, and
  // afterCompletion 0.8 seconds later, at 2.2.
  tw.sequence(row)
      .appendInterval(0.5f)
      .append(tw.scale(row, 1.2f, 0.2f))
      .append(tw.scale(row, 1.0f, 0.2f))
      .appendInterval(0.5f)
      .appendCallback([this, rowH, doneH, completed] {
        if (Node* r = rowH.get()) r->setActive(false);
        Node* d = doneH.get();
        if (!d) return;
        d->setActive(true);
        if (Node* g = d->childNamed("gou")) {
          engine::TweenManager& t2 = engine().tweens();
          t2.scale(g, 1.0f, 0.4f);
          t2.fade(g, 1, 0.4f);
        }
        progressGlow(completed);
        engine().tweens().fillAmount(totalBar, std::min(dayFill(completed), 1.0f), 0.4f);
        setText(windowPart(*this, "Progress/num"),
                std::to_string(std::min(completed, kDayBarSpan)) + "/" + std::to_string(kDayBarSpan));
      })
      .appendInterval(0.8f)
      .appendCallback([this] { afterCompletion(); });
  Utils::hideTransAll(row, 1.0f);
  Utils::popTransAll(done, 1.2f);
}

void TaskPage::afterCompletion() {
  if (closed_) return;
  engine::logDebug("MissionIndex: " + std::to_string(missionIndex));
  if (showPasterPack()) return;  // the pack's box turns, then the set is looked at
  // The index already points past the row just played, so 3 means the last row is done.
  if (missionIndex > 2) completeMission();
  else invoke("checkMission", 0.2f);
}

void TaskPage::progressGlow(int completed) {
  // Along the day's bar, which the narrow-screen fit has already scaled with its parent.
  Node* bar = windowPart(*this, "Progress/bar");
  // Measured from the bar's middle: 6 completed give (0.4 - 0.5) x 580 = -58, 9 give 58, and 15 or
  // more stay at the right end, 290.
  const auto along = [](int n) { return (std::clamp(dayFill(n), 0.0f, 1.0f) - 0.5f) * kBarWidth; };
  // Starts where the bar stood before this completion and travels one step.
  Node* fx = engine::Effects::spawn(engine(), "Particals/ProgressBar01", bar, {along(completed - 1), 0, 0});
  if (!fx) return;
  engine::TweenManager& tw = engine().tweens();
  const NodeHandle fxH = fx->handle();
  tw.sequence(fx).append(tw.moveLocalX(fx, along(completed), 0.5f)).appendInterval(0.4f).appendCallback([fxH] {
    if (Node* n = fxH.get()) n->destroy();
  });
}

bool TaskPage::showPasterPack() {
  TimeInfo& info = TimeManger::GetTimeInfo();
  const int pack = packDue(info.completeMissionNum, info.packetLv);
  // False leaves the caller to go on with the rows or the set; after true, the end of the box's
  // turn takes over, so the caller must not go on as well.
  if (pack == 0) return false;
  pendingPack_ = pack;
  closeBtn->node().setActive(false);
  Node* box = windowPart(*this, "Progress/kabao" + std::to_string(pack));
  engine::TweenManager& tw = engine().tweens();
  // Starts from no rotation, so the two full turns end where they began.
  box->setLocalEuler({0, 0, 0});
  tw.sequence(box).append(tw.rotate(box, {0, 720, 0}, 0.8f)).appendCallback([this, pack] {
    // The pack is the player's from here on: counted, saved and opened (the window credits
    // and saves its stickers as it opens) in one step.
    pendingPack_ = 0;
    TimeInfo& ti = TimeManger::GetTimeInfo();
    // Tested anew after the turn: pack 2 counts only while the record still shows one given.
    if (ti.packetLv != pack - 1) return;
    ti.packetLv = pack;
    TimeManger::SetTimeInfo();
    CloudSdk::CloudEvent("Task_package_" + std::to_string(pack), "level", DataManager::GetGameData().curlevel);
    if (!PasterReward::openOnHome(pack))
      engine::logWarn("missions: the sticker pack window did not open; the pack is counted");
    windowPart(*this, "Progress/kabao" + std::to_string(pack))->setAlpha(0.45f);
    completeMission();
  });
  return true;
}

void TaskPage::completeMission() {
  if (closed_) return;
  TimeInfo& info = TimeManger::GetTimeInfo();
  auto& list = TaskManager::curTaskLists;
  // The length test comes first, as begin() + kRows is valid only with that many entries.
  const bool allDone = list.size() >= static_cast<size_t>(kRows) &&
                       std::all_of(list.begin(), list.begin() + kRows, [](const Task& t) { return t.finish; });
  // With a row still open or the day's packs used up, nothing new is dealt and the window is
  // handed back to the player.
  if (!allDone || info.packetLv >= kPacksPerDay) {
    if (info.packetLv >= kPacksPerDay) initData();  // the day is done: "clear"
    closeBtn->node().setActive(true);
    setBusy(false);
    return;
  }
  playSound("diary_complete");
  for (int i = 0; i < kRows; ++i) TaskManager::taskNotes.push_back(list[static_cast<size_t>(i)].id - 1);
  list.clear();
  get3Task();
  initData();
  // add1Life hid the third row's reward when its copy flew off; the new mission offers it again.
  windowPart(*this, "View/miss3/reward")->setActive(true);
  engine::TweenManager& tw = engine().tweens();
  for (int i = 0; i < kRows; ++i) {
    Node* row = missBgs[i];
    row->setAlpha(0);
    tw.fade(row, 1, 0.5f);
    // initData has just hidden the ticked rows, as the new missions are open. They are shown once
    // more so that they can leave one after another.
    completeBgs[i]->setActive(true);
    Utils::hideTransAll(completeBgs[i], 0.6f + 0.2f * static_cast<float>(i));
    const NodeHandle rowH = row->handle();
    tw.delayedCall(
        0.4f + 0.2f * static_cast<float>(i),
        [this, rowH] {
          if (Node* r = rowH.get()) burstAt(r, 0.5f);
          closeBtn->node().setActive(true);
          setBusy(false);
        },
        &node());
  }
  TaskManager::SaveTaskList();
  TimeManger::SetTimeInfo();
}

void TaskPage::add1Life() {
  GameData& data = DataManager::GetGameData();
  // Credited and saved before any animation. What follows only displays it, so a missing home
  // screen or copy costs the player nothing.
  creditAmount(data.life, 1);
  DataManager::SetGameData();
  Node* reward = windowPart(*this, "View/miss3/reward");
  MainScene* home = ConstValue::main.get();
  if (!home) return;
  // The copy hangs under the home screen and its callbacks do not capture the page, so the flight
  // does not need the window.
  Node* copy = engine().templates().clone(*reward, &home->node());
  if (!copy) {
    // Without a copy there is no landing to update the counter, so it is done at once.
    home->RefreshLife(data.life);
    return;
  }
  copy->setName("missionLife");
  copy->setLocalPosition(kLifeFrom);
  // Hidden until the sequence shows it, after its 0.5 second wait.
  copy->setActive(false);
  Vec3 target = kLifeFallback;
  if (home->lifeText) {
    const Vec3 w = home->lifeText->worldPosition();
    // The copy moves in the home screen's local space, so the counter's world position is
    // converted into it.
    const engine::Vec2 local = home->node().worldToLocal({w.x, w.y});
    target = {local.x, local.y, 0};
  }
  engine::TweenManager& tw = engine().tweens();
  const NodeHandle copyH = copy->handle();
  const NodeHandle rewardH = reward->handle();
  tw.sequence(copy)
      .appendCallback([rewardH] {
        if (Node* r = rewardH.get()) r->setActive(false);
      })
      .appendInterval(0.5f)
      .appendCallback([copyH] {
        if (Node* c = copyH.get()) c->setActive(true);
      })
      .append(tw.scale(copy, 1.5f, 0.2f))
      .append(tw.jumpLocal(copy, target, 100, 1, 0.8f))
      .appendCallback([copyH] {
        if (Node* c = copyH.get()) c->destroy();
        // The home screen is looked up again on landing, as it may have gone, and the life count
        // is read fresh.
        if (MainScene* m = ConstValue::main.get()) m->RefreshLife(DataManager::GetGameData().life);
      });
}

void TaskPage::setBusy(bool busy) {
  // Timer and Refresh look at this flag as well, so neither deals nor starts a second walk during
  // an animation.
  busy_ = busy;
  // The change buttons wait too: a row is not changed while the rows move.
  for (engine::Button* b : changeBtns_)
    if (b) b->setInteractable(!busy);
}

// --- buttons -------------------------------------------------------------------------------------

void TaskPage::changeMiss(int index) {
  if (closed_ || !missions_ || index < 0 || index >= kRows) return;
  auto& list = TaskManager::curTaskLists;
  // The index is tested against the list before the row is read. A completed row keeps its result,
  // and nothing is swapped while rows move.
  if (index >= static_cast<int>(list.size()) || list[static_cast<size_t>(index)].finish || busy_) {
    engine::logInfo("missions: row " + std::to_string(index) + " cannot be changed now");
    return;
  }
  playSound("button");
  // Priced before the count goes up: the first change of the day costs 750, the second 1500.
  const int price = changeCost(changeCount);
  GameData& data = DataManager::GetGameData();
  // With too few coins nothing is charged or changed; the home view glides to its first page and
  // the window closes.
  if (data.coin < price) {
    if (PageView* view = ConstValue::pageView.get()) view->srollTo(0);
    closed_ = true;
    if (auto cb = std::move(callback_)) cb();
    node().destroy();
    return;
  }
  TimeInfo& info = TimeManger::GetTimeInfo();
  // Stops at 4, the highest value the record check accepts, which also holds the price at 3750.
  if (changeCount <= 3) {
    ++changeCount;
    info.changeCount = changeCount;
    TimeManger::SetTimeInfo();
  }
  data.coin -= price;
  if (MainScene* home = ConstValue::main.get()) home->RefreshCoin(data.coin);

  // Drawn before the replaced mission goes back, so a change never deals the same kind.
  auto& pool = TaskManager::taskNotes;
  if (pool.empty()) pool = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12};
  const int at = engine().random().range(0, static_cast<int>(pool.size()));
  const TaskData& entry = TaskManager::taskConfig->task[static_cast<size_t>(pool[static_cast<size_t>(at)])];
  pool.erase(pool.begin() + at);
  Task& t = list[static_cast<size_t>(index)];
  pool.push_back(t.id - 1);
  // A blank task drops the old count, percent and finish mark, so no progress carries over to the
  // new mission.
  t = Task{};
  t.id = entry.id;
  t.targetNum = entry.normal;
  // The new mission and the payment are both saved before the delayed redraw, so they do not
  // depend on the window staying open.
  TaskManager::SaveTaskList();
  DataManager::SetGameData();

  const NodeHandle rowH = missBgs[index]->handle();
  // Until this fires the row still shows the old mission; initData then draws the new one and the
  // next price.
  engine().tweens().delayedCall(
      0.3f,
      [this, rowH] {
        playSound("change");
        if (Node* r = rowH.get()) burstAt(r, 0.5f);
        initData();
      },
      &node());
}

void TaskPage::Refresh() {
  if (!missions_) return;
  const TimeInfo& info = TimeManger::GetTimeInfo();
  // Picks the walk up where a pack interrupted it: missionIndex still points at the first row not
  // yet looked at.
  if (!busy_ && missionIndex <= 2 && info.packetLv <= 2) checkMission();
  if (info.packetLv >= kPacksPerDay) initData();
}

void TaskPage::OnClose() {
  // Ignored while busy, so that a completion or a pack in progress plays to its end.
  if (closed_ || busy_) return;
  closed_ = true;
  playSound("button");
  // The callback runs while the page still exists; only then is the node destroyed.
  if (auto cb = std::move(callback_)) cb();
  node().destroy();
}

}  // namespace tarnvale
