/*
 * Builds the strip of level buttons for one map page and plays what follows a won round. start
 * calls openMap, which fills the strip through initData and initUi or turns to the champion mode.
 * After a win initData normally steps curLevel back by one, and playNextLv, run half a second
 * later, steps it forward again: streak window, stars, marker hop and reward, then finishAdvance
 * hands over to the home screen. On the map curLevel is 0-based, while the saved curlevel counts
 * from 1. Records are changed in place and then written with SetGameData or SetTimeInfo.
 */
#include "game/map/LevelScroll.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Effects.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/map/LevelPages.h"
#include "game/map/MainScene.h"
#include "game/records/DataManager.h"
#include "game/records/RecordsContext.h"
#include "game/records/TimeKeys.h"
#include "game/records/TimeManger.h"
#include "game/table/ConstValue.h"
#include "uikit/AudioManger.h"
#include "uikit/HomeWindow.h"
#include "uikit/WindowFrame.h"

namespace tarnvale {
namespace {

using engine::Node;
using engine::Vec3;

/// Distance between two level buttons along the strip; the content has one more step.
constexpr float kItemStep = 60;
/// Half a level button; a button fades out from this far inside the band's end until it
/// is a little past it, so the clip never shows a half button.
constexpr float kItemHalf = 27;
constexpr float kFadeFrom = 10;
constexpr float kFadeTo = -18;
/// The level number's glyphs reach this far above the button's centre; a reward bubble
/// sits above them.
constexpr float kNumberTop = 12;
// The page's chest: getReward sends this kind to openBox instead of payReward.
constexpr int kBoxRewardKind = 10;

void playSound(const std::string& name) { AudioManger::getInstance().PlaySound(name, 0); }

// A null node or one without a Text is skipped, so callers can pass optional layout nodes
// unchecked.
void setText(Node* n, const std::string& text) {
  if (!n) return;
  if (auto* t = n->getComponent<engine::Text>()) t->setText(text);
}

// An empty name keeps the current picture, so a sprite the layout leaves out changes nothing.
void setSprite(Node* n, const std::string& sprite) {
  if (!n || sprite.empty()) return;
  if (auto* image = n->getComponent<engine::Image>()) image->setSprite(sprite);
}

// Returns a reference, so the fallback for a short list is a static string that outlives the call.
const std::string& entry(const std::vector<std::string>& list, size_t i) {
  static const std::string none;
  return i < list.size() ? list[i] : none;
}

/// Where the icon of a reward kind sits on its button.
struct IconPlace {
  // Index into Settings::rewardSps.
  size_t sprite;
  // Lowest height for the icon's centre; creatItem raises it for tall pictures.
  float y;
  float scale;
};

// Kinds 1 to 5 use pictures 0 to 4 and the chest uses picture 5. Another kind gets no picture, and
// creatItem then leaves its icon node bare.
std::optional<IconPlace> iconFor(int kind) {
  switch (kind) {
    case 1: return IconPlace{0, 20, 0.5f};
    case 2: return IconPlace{1, 30, 0.5f};
    case 3: return IconPlace{2, 30, 0.5f};
    case 4: return IconPlace{3, 30, 0.5f};
    case 5: return IconPlace{4, 30, 0.5f};
    case kBoxRewardKind: return IconPlace{5, 15, 1.0f};
    default: return std::nullopt;
  }
}

// showWinStreak asks this only to begin a streak; one already counting is not checked against the
// day there.
bool isWeekend(const engine::LocalClock& clock) {
  const int day = engine::dayOfWeek(clock.now());
  return day == 5 || day == 6 || day == 0;  // Friday, Saturday, Sunday
}

}  // namespace

LevelScroll::LevelScroll() = default;
LevelScroll::LevelScroll(Settings settings) : settings_(std::move(settings)) {}

// Looked up afresh at each use and null while no home screen runs, so every caller tests the
// result.
MainScene* LevelScroll::main() const { return ConstValue::main.get(); }

// A page file may hold fewer records than the page has levels, or none; callers treat null as a
// level without reward or difficulty.
const LvData* LevelScroll::record(int index) const {
  if (index < 0 || index >= static_cast<int>(dataList.list.size())) return nullptr;
  return &dataList.list[static_cast<size_t>(index)];
}

Node* LevelScroll::button(int index) const {
  if (index < 0 || index >= static_cast<int>(btnLists.size())) return nullptr;
  return btnLists[static_cast<size_t>(index)].get();
}

void LevelScroll::awake() {
  scroll = node().getComponent<engine::ScrollView>();
  if (!scroll || !scroll->content())
    engine::logWarn("LevelScroll: \"" + node().path() + "\" has no scroll view with a content; the map stays empty");
  // openMap and initData schedule the after-win sequence by this name.
  defineMethod("playNextLv", [this] { playNextLv(); });
}

void LevelScroll::start() {
  if (MainScene* m = main()) {
    starBtn = m->starCheckBtn;
    startNode = m->startBtn;
    for (const std::string& path : settings_.stars) {
      Node* star = m->node().find(path);
      if (!star) engine::logWarn("LevelScroll: the home screen has no star \"" + path + "\"");
      stars.push_back(star);
      // A missing star still takes a slot in both lists, so star k and its resting place share the
      // index k.
      starHome_.push_back(star ? star->localPosition() : Vec3{});
    }
  } else {
    engine::logWarn("LevelScroll: no home screen is running; the map has no start button or star chest");
  }
  // Back from a win, the sequence that pays for it (the stars, the next level's reward, the
  // page's chest) starts shortly: the screen takes no tap until it has run, or a quick tap
  // on start would leave with all of it unpaid.
  if (ConstValue::playNext)
    if (MainScene* m = main(); m && m->panel) m->panel->setActive(true);
  openMap(true);
}

void LevelScroll::openMap(bool atStart) {
  const TimeInfo& info = TimeManger::GetTimeInfo();
  // mapIndex goes up by one with each opened chest; above MaxMapIndex no page is left to show.
  if (ConstValue::MaxMapIndex >= info.mapIndex) {
    ConstValue::isChamption = false;
    // A false return comes before initData schedules anything, so falling through to the champion
    // mode invokes playNextLv only once.
    if (initData()) {
      initUi();
      return;
    }
    // Every level is played but the last page's chest never opened: there is no page to
    // show, and the champion mode is the only way on.
    engine::logWarn("level map: no page shows level " + std::to_string(DataManager::GetGameData().curlevel) +
                    " with page " + std::to_string(info.mapIndex) + " open; showing the champion mode");
  }
  ConstValue::isChamption = true;
  const int champion = DataManager::GetGameData().championLevel;
  if (atStart) {
    // After a win the old number shows first: with championLevel 5 the button starts at 4, and
    // StartBtnLvAdd turns it to 5 at the end of the sequence.
    enterChampion(ConstValue::playNext ? champion - 1 : champion);
    invoke("playNextLv", 0.5f);
  } else {
    enterChampion(champion);
  }
}

void LevelScroll::enterChampion(int shownLevel) {
  curLevel = shownLevel;
  setStartSprite(settings_.champBtnSp);
  if (MainScene* m = main(); m && m->lvText) {
    setText(m->lvText, std::to_string(curLevel));
    m->lvText->setLocalPosition(Vec3{97, 14, 0});
    if (auto* t = m->lvText->getComponent<engine::Text>()) t->setFontSize(44);
  }
}

bool LevelScroll::initData() {
  // A record changed in memory to a level below 1 shows the first one.
  curLevel = std::max(DataManager::GetGameData().curlevel, 1) - 1;
  // Record level 20 gives curLevel 19. With mapIndex 0 that is the last button of page 0; with
  // mapIndex 1 it is the first button of page 1.
  const int page = pageForLevel(curLevel, TimeManger::GetTimeInfo().mapIndex);
  if (page < 0) return false;
  const MapPage& p = kMapPages[static_cast<size_t>(page)];
  startLv = p.startLv();
  levelCount = p.levelCount();

  // Emptied first, so a page whose file cannot be read shows no rewards instead of those of the
  // previous page.
  dataList = {};
  engine::Resources& res = engine().resources();
  if (auto text = res.text(p.path())) {
    std::string error;
    if (auto parsed = parseLvDataList(*text, &error)) dataList = std::move(*parsed);
    else
      res.warnOnce("map page " + p.path(),
                   "level map: " + p.path() + " is unreadable (" + error + "); the page shows no rewards");
  }
  if (static_cast<int>(dataList.list.size()) < levelCount && !dataList.list.empty())
    res.warnOnce("map page size " + p.path(), "level map: " + p.path() + " holds " +
                                                  std::to_string(dataList.list.size()) + " records for " +
                                                  std::to_string(levelCount) + " levels; the rest show no reward");

  if (ConstValue::playNext) {
    // With record level 8 after a win, curLevel goes from 7 back to 6, so the marker starts on the
    // button of level 7 and later hops to 8. The first level of a page has no earlier button here,
    // so nothing is stepped back.
    if (curLevel != startLv) {
      curLevel -= 1;
      isJian = true;
    }
    invoke("playNextLv", 0.5f);
  }
  if (MainScene* m = main()) setText(m->lvText, std::to_string(curLevel + 1));
  return true;
}

void LevelScroll::initUi() {
  if (!scroll || !scroll->content()) return;
  // The extra step leaves a margin at both ends: 20 levels give a width of 1260, with button
  // centres from 60 to 1200.
  scroll->setContentSize(static_cast<float>(levelCount) * kItemStep + kItemStep);
  btnLists.clear();
  edgeAlpha_.clear();
  for (int i = 0; i < levelCount; ++i) creatItem(i);
  placeTip();
  scroll->setNormalizedPosition(targethorizontal);
}

// d is the current item's index on the page. For d = 7 of 20 levels the marker leans while the
// content is below -420 or above -120, and the scroll target is 7 / 14.2 - 0.02, about 0.47. The
// clamp matters near both ends: d = 0 gives -0.02 and d = 19 about 1.32.
void LevelScroll::placeTip() {
  const int d = curLevel - startLv;
  tipPosMix = -kItemStep * static_cast<float>(d);
  tipPosMax = tipPosMix + 300;
  targethorizontal = std::clamp(static_cast<float>(d) / (static_cast<float>(levelCount) - 5.8f) - 0.02f, 0.0f, 1.0f);
}

// Appends to btnLists, so items must be created in ascending order from 0 for button(index) to
// return the right one.
void LevelScroll::creatItem(int index) {
  Node* content = scroll ? scroll->content() : nullptr;
  if (!content) return;
  Node* btn = engine().templates().instantiate(settings_.item, content);
  if (!btn) {
    // Without its template a level is still a numbered disc, so items and records stay in step.
    btn = world().createNode("item", content);
    btn->setSize({54, 54});
    btn->addComponent<engine::Image>(entry(settings_.itemBgs, 0))->setRaycastTarget(false);
    world().createNode("Text", btn)->addComponent<engine::Text>("", 26);
  }
  btn->setActive(true);
  btn->setLocalPosition(kItemStep * static_cast<float>(index + 1), 0);
  const LvData* rec = record(index);

  if (startLv + index == curLevel) {
    Node* tip = world().createNode("lvTip", btn);
    auto* image = tip->addComponent<engine::Image>();
    image->setRaycastTarget(false);
    image->setSprite(settings_.tipSp);
    // With the pivot at the bottom centre, the lean set in update turns the marker about its foot.
    tip->setPivot({0.5f, 0});
    tip->setLocalPosition(Vec3{0, 2, 0});
    image->setNativeSize();
    tip->setLocalScale(1);
    lvTip = tip->handle();
    // After a win this is normally still the level just left; StartBtnLvAdd chooses the picture
    // for the new one later.
    if (rec && rec->difficulty == 1) setStartSprite(settings_.hardBtnSp);
  }

  if (rec && rec->rewardType > 0) {
    setSprite(btn, entry(settings_.itemBgs, 1));
    // Only levels ahead of curLevel carry an icon, and getReward pays nothing without one. The
    // step back in initData is what leaves the newly reached level its icon: with curLevel 6, item
    // 7 of the first page still gets one.
    if (curLevel < startLv + index) {
      Node* icon = world().createNode("jiangli", btn);
      icon->setLocalPosition(Vec3{0, 15, 0});
      icon->setLocalScale(1);
      if (auto place = iconFor(rec->rewardType)) {
        auto* image = icon->addComponent<engine::Image>();
        image->setRaycastTarget(false);
        image->setSprite(entry(settings_.rewardSps, place->sprite));
        image->setNativeSize();
        const float half = icon->size().y * place->scale / 2;
        // Keeps the picture clear of the number. One 60 high at scale 0.5 has half = 15, so a kind
        // 1 icon moves up from 20 to 27, while kind 2 stays at 30.
        icon->setLocalPosition(Vec3{0, std::max(place->y, kNumberTop + half), 0});
        icon->setLocalScale(place->scale);
      }
    }
  }

  if (Node* label = btn->childNamed("Text")) {
    setText(label, std::to_string(startLv + index + 1));
    label->setSiblingIndex(2);
  }
  btnLists.push_back(btn->handle());
}

void LevelScroll::setStartSprite(const std::string& sprite) {
  if (MainScene* m = main()) setSprite(m->startBtn, sprite);
}

// --- scrolling ---------------------------------------------------------------------------------

void LevelScroll::update(float dt) {
  // The champion mode fills no strip, so there is nothing to lean, fade or glide.
  if (ConstValue::isChamption || !scroll) return;
  Node* content = scroll->content();
  if (Node* tip = lvTip.get(); tip && content) {
    const float x = content->localPosition().x;
    Vec3 e = tip->localEuler();
    // The lean grows by one degree for each unit scrolled beyond the bound and stops at 60.
    if (x < tipPosMix) {
      e.z = std::max(x - tipPosMix, -60.0f);
      tip->setLocalEuler(e);
    } else if (x > tipPosMax) {
      e.z = std::min(x - tipPosMax, 60.0f);
      tip->setLocalEuler(e);
    }
  }
  fadeEdges();
  if (!isDrag && !stopMove) {
    startTime += dt;
    // The fraction grows with startTime and is applied to the current position each frame, so the
    // glide starts slowly and gathers pace. At 0.12, after 1.2 seconds, it counts as finished even
    // if it is a little short of the target.
    scroll->setNormalizedPosition(engine::lerp(scroll->normalizedPosition(), targethorizontal, startTime * 0.1f));
    if (startTime * 0.1f >= 0.12f) stopMove = true;
  }
  // After a release the map rests for five seconds (dt * 0.2 summed to 1), then clears startTime
  // for a new glide to the current level. A glide interrupted by the drag first runs out its
  // remaining time.
  if (isAudo && stopMove) {
    stopTime += dt * 0.2f;
    if (stopTime > 1) {
      isAudo = false;
      stopMove = false;
      startTime = 0;
    }
  }
}

void LevelScroll::fadeEdges() {
  if (!scroll) return;
  float l, b, r, t;
  node().localRect(l, b, r, t);
  // initUi empties this list, so the buttons of a new page count as opaque until they are first
  // measured.
  edgeAlpha_.resize(btnLists.size(), 1.0f);
  for (size_t i = 0; i < btnLists.size(); ++i) {
    Node* btn = btnLists[i].get();
    if (!btn) continue;
    const float x = node().worldToLocal(btn->worldPosition().xy()).x;
    const float inside = std::min(x - l, r - x) - kItemHalf;
    // A centre 31 inside the view's end gives inside = 4 and alpha 22 / 28, about 0.79. Alpha is
    // full from 37 inwards and zero from 9 outwards.
    const float alpha = std::clamp((inside - kFadeTo) / (kFadeFrom - kFadeTo), 0.0f, 1.0f);
    // Compared with the alpha last written, not last measured, so the small changes of slow
    // scrolling add up until one is written.
    if (std::abs(alpha - edgeAlpha_[i]) < 0.004f) continue;
    edgeAlpha_[i] = alpha;
    // Each node has its own colour, so the alpha is written to the button and everything below it,
    // the marker included.
    std::vector<Node*> tree{btn};
    while (!tree.empty()) {
      Node* n = tree.back();
      tree.pop_back();
      engine::Color c = n->color();
      c.a = alpha;
      n->setColor(c);
      for (Node* child : n->children()) tree.push_back(child);
    }
  }
}

// isDrag holds the glide and clearing isAudo holds the idle clock, so the strip does not pull away
// during the drag.
void LevelScroll::onBeginDrag(const engine::PointerEvent&) {
  isDrag = true;
  isAudo = false;
}

void LevelScroll::onEndDrag(const engine::PointerEvent&) {
  isDrag = false;
  isAudo = true;
  stopTime = 0;
}

// --- after a win ----------------------------------------------------------------------------------

void LevelScroll::playNextLv() {
  // The champion mode comes here on every visit. Without a win no sequence runs, and
  // nothing would take the panel down again: it is only raised for a sequence.
  if (!ConstValue::playNext) return;
  // Cleared at once so that the win is played only once, and so that the initData call of a later
  // page turn does not step back again.
  ConstValue::playNext = false;
  if (isJian) {
    isJian = false;
    curLevel += 1;
  }
  if (MainScene* m = main(); m && m->panel) m->panel->setActive(true);
  if (!showWinStreak()) playNext();
}

// True means the streak window is open and will call playNext through its callback; false tells
// playNextLv to go on itself.
bool LevelScroll::showWinStreak() {
  if (curLevel <= ConstValue::OpenStreakLv) return false;
  TimeInfo& info = TimeManger::GetTimeInfo();
  MainScene* m = main();
  // A negative winCount means no streak is running, and one begins here on a weekend day. Counts
  // from 0 to 7 open the window; higher ones skip it.
  if (info.winCount < 0) {
    if (!isWeekend(RecordsContext::clock())) return false;
    playSound("showpack");
    info.winStreakTime = secondStamp();
    info.winCount = 0;
    TimeManger::SetTimeInfo();
    if (m && m->streakBtn) {
      m->streakBtn->setActive(true);
      m->showTimer(m->streakBtn, "streak");
    }
  } else if (info.winCount > 7) {
    return false;
  }
  Node* window = m ? m->openWindow("Prefabs/winstreak") : nullptr;
  HomeWindow* streak = findHomeWindow(window);
  if (!streak) {
    // Nothing would call the sequence back: it goes on at once.
    if (window) {
      engine::logWarn("level map: \"Prefabs/winstreak\" has no window controller; it is closed");
      window->destroy();
    }
    return false;
  }
  // The callback may come after this component is gone, so it goes through a checked reference
  // instead of a bare pointer.
  engine::ComponentRef<LevelScroll> self(this);
  streak->SetMove([self] {
    if (LevelScroll* map = self.get()) map->playNext();
  });
  return true;
}

void LevelScroll::playNext() {
  const int n = ConstValue::starNum;
  float wait = 0.3f;
  // With curLevel 1, on the map the arrival at level 2, no star flies and so none is added to the
  // chest here.
  if (curLevel != 1) {
    // Star k reaches the chest 1.4 + 0.3 * k seconds in, so with stars the wait ends 0.2 seconds
    // after the last hit: the third lands at 2.0 and the marker moves at 2.2.
    wait = n <= 0 ? 1.3f : n == 1 ? 1.6f : n == 2 ? 1.9f : 2.2f;
    for (int k = 0; k < std::min(n, 3); ++k) flyStar(k);
  }

  engine::TweenManager& tw = engine().tweens();
  engine::Tween& seq = tw.sequence(&node());
  seq.appendInterval(wait);
  seq.appendCallback([this] {
    // On the first level of a page nothing was stepped back, and the marker already stands on the
    // right button.
    if (!ConstValue::isChamption && curLevel != startLv) moveTip();
  });
  if (Node* s = startNode) {
    seq.append(tw.scale(s, Vec3{1.2f, 0.6f, 1}, 0.4f));
    seq.appendCallback([this, s] {
      MainScene* m = main();
      if (!m) return;
      engine::Effects::spawn(engine(), "Particals/startGuang", &m->node(), Vec3{0, s->localPosition().y + 100, 0});
    });
    seq.append(tw.scale(s, Vec3{0.8f, 1.15f, 1}, 0.2f));
    seq.append(tw.scale(s, Vec3{1.1f, 0.85f, 1}, 0.2f));
    seq.append(tw.scale(s, Vec3{0.95f, 1.05f, 1}, 0.1f));
    seq.append(tw.scale(s, Vec3{1, 1, 1}, 0.1f));
  } else {
    // As long as the five bounce steps together, so finishAdvance comes at the same moment without
    // a start button.
    seq.appendInterval(1.0f);
  }
  seq.appendInterval(0.1f);
  // Comes 1.1 seconds after the marker sets off. The hop takes 0.6, so an ordinary reward has been
  // paid by then.
  seq.appendCallback([this] { finishAdvance(); });
}

void LevelScroll::flyStar(int k) {
  if (k >= static_cast<int>(stars.size()) || !stars[static_cast<size_t>(k)]) return;
  Node* star = stars[static_cast<size_t>(k)];
  // A finished flight leaves the star at its target, half size, transparent and inactive; all four
  // are set back before it flies again.
  star->setLocalPosition(starHome_[static_cast<size_t>(k)]);
  star->setLocalScale(Vec3{0, 0, 1});
  star->setAlpha(1);
  star->setActive(true);

  Vec3 target = star->localPosition();
  // moveLocal works in the space of the star's parent, so the chest's position is converted to it.
  // Without a chest button the star ends at its own resting place.
  if (starBtn && star->parent()) {
    const engine::Vec2 local = star->parent()->worldToLocal(starBtn->worldPosition().xy());
    target = {local.x, local.y, target.z};
  }
  engine::TweenManager& tw = engine().tweens();
  engine::Tween& seq = tw.sequence(star);
  if (k > 0) seq.appendInterval(0.3f * static_cast<float>(k));
  const std::string sound = "popup_star" + std::to_string(k + 1);
  seq.appendCallback([sound] { playSound(sound); });
  seq.append(tw.scale(star, 1.2f, 0.2f));
  seq.append(tw.scale(star, 1.0f, 0.2f));
  seq.appendInterval(0.3f);
  // Only this dip is relative; the later move goes to a fixed target, so the dip does not shift
  // the landing point.
  seq.append(tw.moveLocal(star, Vec3{0, -100, 0}, 0.3f).setRelative());
  seq.append(tw.scale(star, 0.5f, 0.4f));
  seq.join(tw.moveLocal(star, target, 0.4f).setEase(engine::Ease::Linear));
  seq.appendCallback([this] { starCheckShake(); });
  seq.append(tw.fade(star, 0, 0.2f));
  seq.appendCallback([star] { star->setActive(false); });
}

void LevelScroll::starCheckShake() {
  playSound("starhit");
  if (Node* btn = starBtn) {
    engine::TweenManager& tw = engine().tweens();
    tw.sequence(btn)
        .append(tw.scale(btn, Vec3{0.9f, 0.9f, 1}, 0.1f))
        .append(tw.scale(btn, 1.0f, 0.1f))
        .appendCallback([btn] {
          if (auto* animator = btn->getComponent<engine::Animator>()) animator->setEnabled(true);
        });
    engine::Effects::spawn(engine(), "Particals/glow1", btn, {});
  }
  // Runs once for each landing star, with or without a chest button: three stars make three calls.
  if (MainScene* m = main()) m->addStarChest(1);
}

void LevelScroll::moveTip() {
  playSound("fire_end");
  const int index = curLevel - startLv;
  Node* tip = lvTip.get();
  Node* target = button(index);
  if (!tip || !target) {
    engine::logWarn("level map: no marker or no button for level " + std::to_string(curLevel + 1));
    return;
  }
  // The new parent comes first, because the hop ends at (0, 2) measured from that button, the same
  // place creatItem gives the marker.
  tip->setParent(target, true);
  engine().tweens().jumpLocal(tip, Vec3{0, 2, 0}, 30, 1, 0.6f).onComplete([this, index] {
    // The marker's item has changed, so the lean bounds and scroll target are worked out again,
    // and the cleared flags start a full glide to it.
    placeTip();
    stopMove = false;
    isAudo = false;
    startTime = 0;
    stopTime = 0;
    getReward(index);
  });
}

void LevelScroll::getReward(int index) {
  const LvData* rec = record(index);
  Node* btn = button(index);
  Node* icon = btn ? btn->childNamed("jiangli") : nullptr;
  if (!rec || rec->rewardType <= 0 || !icon) return;
  MainScene* m = main();
  // Away from its button the icon is no longer touched by the edge fade, and a repeated call finds
  // no icon there and pays nothing.
  if (m) icon->setParent(&m->node(), true);
  engine::TweenManager& tw = engine().tweens();
  const int kind = rec->rewardType;

  if (kind == kBoxRewardKind) {
    tw.sequence(icon)
        .append(tw.scale(icon, Vec3{2, 2, 1}, 0.5f))
        .append(tw.fade(icon, 0, 0.5f))
        .appendCallback([this, icon] {
          icon->setActive(false);
          openBox();
        });
    return;
  }
  // The record is credited and saved as the flight starts; flyIcon refreshes the displayed
  // counters only once the icon has landed and faded.
  payReward(kind);
  flyIcon(icon, kind == 5 ? Vec3{-280, 590, 0} : Vec3{-20, 590, 0});
  DataManager::SetGameData();
}

// Changes the record in memory only; getReward saves it. A kind without a case pays nothing.
void LevelScroll::payReward(int kind) {
  GameData& data = DataManager::GetGameData();
  switch (kind) {
    case 1: data.coin += 200; break;
    case 2: data.tool_add5 += 1; break;
    case 3: data.tool_back += 1; break;
    case 4: data.tool_wild += 1; break;
    case 5: data.life += 1; break;
    default: break;
  }
}

void LevelScroll::flyIcon(Node* icon, Vec3 to) {
  engine::TweenManager& tw = engine().tweens();
  tw.sequence(icon)
      .append(tw.scale(icon, 1.2f, 0.5f))
      .appendCallback([] { playSound("ui_gift"); })
      .append(tw.scale(icon, 1.0f, 0.3f))
      .append(tw.jumpLocal(icon, to, 50, 1, 1.0f).setEase(engine::Ease::Linear))
      .append(tw.fade(icon, 0, 0.5f))
      .appendCallback([this, icon] {
        icon->setActive(false);
        if (MainScene* m = main()) {
          const GameData& data = DataManager::GetGameData();
          m->RefreshCoin(data.coin);
          m->RefreshLife(data.life);
        }
      });
}

void LevelScroll::openBox() {
  const RewardList rewards{{0, 500}, {1, 1}, {2, 1}};
  MainScene* m = main();
  Node* window = m ? m->openWindow(settings_.boxReward) : nullptr;
  HomeWindow* box = findHomeWindow(window);
  engine::ComponentRef<LevelScroll> self(this);
  auto unlock = [self] {
    if (LevelScroll* map = self.get()) map->unlockNextMap();
  };
  // The box window credits the page's rewards as soon as it has them. The next page is
  // saved as open in the same step: a player who leaves while the box is still up finds
  // the next page at the next start, and the chest is never offered (and paid) again.
  WindowFrame* frame = window ? window->getComponent<WindowFrame>() : nullptr;
  if (box && !frame) {
    box->SetReward(rewards);
    TimeInfo& info = TimeManger::GetTimeInfo();
    info.mapIndex += 1;
    TimeManger::SetTimeInfo();
    // mapIndex is already raised here, so closing the box calls showNextMap; unlockNextMap would
    // raise it a second time and skip a page.
    box->setCallBack([self] {
      if (LevelScroll* map = self.get()) map->showNextMap();
    });
    return;
  }
  // Without its window (a broken install) the chest cannot pay; the next page still opens,
  // when the stand-in frame is closed or at once, so the player can go on.
  engine::logError("level map: \"" + settings_.boxReward + "\" has no box window; the page's chest pays nothing");
  if (frame) {
    frame->setCallBack(unlock);
    return;
  }
  if (window) window->destroy();
  unlockNextMap();
}

// For the paths on which openBox has not raised mapIndex itself.
void LevelScroll::unlockNextMap() {
  TimeInfo& info = TimeManger::GetTimeInfo();
  info.mapIndex += 1;
  TimeManger::SetTimeInfo();
  showNextMap();
}

void LevelScroll::showNextMap() {
  playSound("magic_complete");
  MainScene* m = main();
  Node* under = m ? &m->node() : node().parent();
  // The sparkles cover the strip while it empties.
  float l, b, r, t;
  node().localRect(l, b, r, t);
  const engine::Vec2 centre = node().localToWorld({(l + r) / 2, (b + t) / 2});
  const engine::Vec2 at = under ? under->worldToLocal(centre) : centre;
  engine::Effects::spawn(engine(), "Particals/cardHide", under, Vec3{at.x, at.y, 0});
  // initUi only drops the old handles, so the button nodes must be destroyed here; the marker is a
  // child of one and goes with it. openMap then reads the raised mapIndex and shows the next page,
  // or the champion mode after the last.
  engine().tweens().delayedCall(
      1.0f,
      [this] {
        for (const engine::NodeHandle& h : btnLists)
          if (Node* item = h.get()) item->destroy();
        btnLists.clear();
        if (MainScene* home = main()) home->RefreshMap();
        openMap(false);
      },
      &node());
}

void LevelScroll::StartBtnLvAdd() {
  // On the map index 7 reads "8". In the champion mode after a win curLevel is one below
  // championLevel, so the same sum shows the new number.
  if (MainScene* m = main()) setText(m->lvText, std::to_string(curLevel + 1));
  if (ConstValue::isChamption) return;  // the start button keeps the champion picture
  const LvData* rec = record(curLevel - startLv);
  setStartSprite(rec && rec->difficulty == 1 ? settings_.hardBtnSp : settings_.normalBtnSp);
}

void LevelScroll::finishAdvance() {
  StartBtnLvAdd();
  DataManager::SetGameData();
  MainScene* m = main();
  if (!m) return;
  // showGrade can start a guide step as well as report one, so it is asked once, and the panel
  // stays up when it returns true.
  const bool guideShows = m->mainGrade && m->mainGrade->showGrade();
  if (!guideShows && m->panel) m->panel->setActive(false);
  m->TaskComplete();
  m->showPack();
  m->ShowRate();
}

// --- template type -------------------------------------------------------------------------------

void LevelScroll::registerTemplateType() {
  engine::Templates::registerComponent(
      "LevelScroll", [](Node& node, const nlohmann::json& params, std::string& error) -> engine::Component* {
        Settings s;
        for (auto [key, field] : {std::pair{"item", &s.item}, std::pair{"tipSp", &s.tipSp},
                                  std::pair{"hardBtnSp", &s.hardBtnSp}, std::pair{"normalBtnSp", &s.normalBtnSp},
                                  std::pair{"champBtnSp", &s.champBtnSp}, std::pair{"boxReward", &s.boxReward}}) {
          // A missing key keeps the default from Settings; a value of the wrong type fails the
          // component with a message.
          const auto it = params.find(key);
          if (it == params.end()) continue;
          if (!it->is_string()) {
            error = std::string("\"") + key + "\": expected a resource path";
            return nullptr;
          }
          *field = it->get<std::string>();
        }
        for (auto [key, field] :
             {std::pair{"rewardSps", &s.rewardSps}, std::pair{"itemBgs", &s.itemBgs}, std::pair{"stars", &s.stars}}) {
          const auto it = params.find(key);
          if (it == params.end()) continue;
          bool ok = it->is_array();
          if (ok)
            for (const auto& v : *it) ok = ok && v.is_string();
          // The whole list is checked before the first path is copied.
          if (!ok) {
            error = std::string("\"") + key + "\": expected a list of paths";
            return nullptr;
          }
          for (const auto& v : *it) field->push_back(v.get<std::string>());
        }
        return node.addComponent<LevelScroll>(std::move(s));
      });
}

}  // namespace tarnvale
