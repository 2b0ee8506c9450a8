/*
 * Pays a reward list into the player record and plays its handover: SetReward filters, credits and
 * saves, close starts the flights, and finish calls back and destroys the window. The record is
 * settled before the first flight, so the flights only move pictures and count up shown numbers.
 * With coins in the list, the last landing coin leads to the end; without them, the timed
 * GoDestroy does. Both routes meet in finish, which does its work once. On the home screen the
 * flight borrows the top bar, which endFlight or onDestroy must put back.
 */
#include "game/rewards/MyReward.h"

#include <algorithm>

#include <climits>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/anim/Effects.h"
#include "engine/core/Log.h"
#include "engine/resources/JsonFields.h"
#include "engine/resources/Templates.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/map/MainScene.h"
#include "game/records/DataManager.h"
#include "game/records/RecordSchema.h"
#include "game/rewards/CoinFlight.h"
#include "game/table/ConstValue.h"
#include "game/table/GameControl.h"
#include "uikit/AudioManger.h"
#include "uikit/Utils.h"
#include "uikit/WindowParts.h"

namespace tarnvale {
namespace {

using engine::Node;
using engine::Vec3;

void playSound(const char* name) { AudioManger::getInstance().PlaySound(name, 0); }

/// Adds without passing the largest count: a reward never wraps a balance round.
void addCapped(int32_t& field, int value) { creditAmount(field, value); }

// Coins go through the money format, while the other kinds show the bare count: kind 2 with value
// 3 reads "+3".
std::string amountText(int kind, int value) {
  return "+" + (kind == 0 ? Utils::FormatMoney(value) : std::to_string(value));
}

// Does nothing when no round is running, so the popup can call it from either scene.
void refreshRoundCounters() {
  if (GameControl* g = ConstValue::gameControl.get()) g->RefreshCoin();
}

// Timings of the closing animation.
constexpr float kItemStep = 0.2f;  // between items
constexpr float kItemHop = 0.7f;   // an item's hop to the top bar
constexpr float kBarSlide = 0.4f;  // the top bar's slide down and back
// Both ends of the slide are in the coordinates of the bar's parent. The bar's real resting place
// is kept in topBarHome_ and set exactly once the slide is over.
constexpr Vec3 kBarDown{0, 640, 0};
constexpr Vec3 kBarUp{0, 760, 0};

}  // namespace

MyReward::MyReward(Settings settings) : settings_(std::move(settings)) {}

// The parent is chosen in a fixed order: the caller's node, then the home screen, then the round.
// Nothing is credited here, so a caller that gets null still has to deal with the reward itself,
// as give does.
MyReward* MyReward::open(Node* parent) {
  if (!engine::Engine::hasCurrent()) return nullptr;
  if (!parent) {
    if (MainScene* m = ConstValue::main.get()) parent = &m->node();
    else if (GameControl* g = ConstValue::gameControl.get()) parent = &g->node();
  }
  if (!parent) {
    engine::logWarn("reward popup: neither the home screen nor a round is running; it cannot open");
    return nullptr;
  }
  Node* n = engine::Engine::current().templates().instantiate(kTemplate, parent);
  MyReward* popup = n ? n->getComponent<MyReward>() : nullptr;
  // Without its controller the window would have no working claim button, so the node is removed
  // and the caller gets null.
  if (n && !popup) {
    engine::logWarn(std::string("reward popup: \"") + kTemplate + "\" has no MyReward controller; it is closed");
    n->destroy();
  }
  return popup;
}

MyReward* MyReward::give(const RewardList& list, ReceiveCb cb, Node* parent) {
  if (MyReward* popup = open(parent)) {
    popup->SetReward(list);
    popup->SetReceive(std::move(cb));
    return popup;
  }
  // No window to show it in: the reward is still the player's.
  GameData& data = DataManager::GetGameData();
  // SaveData changes the record in memory and skips unknown kinds and amounts of 0 or less. The
  // single SetGameData after the loop then saves the whole list together.
  for (const auto& [kind, value] : list) SaveData(kind, value);
  DataManager::SetGameData();
  if (MainScene* m = ConstValue::main.get()) {
    m->RefreshCoin(data.coin);
    m->RefreshLife(data.life);
  }
  refreshRoundCounters();
  // Runs inside this call, before the caller has the null result, so a follow-up must not count on
  // the returned pointer being set yet.
  if (cb) cb();
  return nullptr;
}

MyReward* MyReward::showPaid(const RewardList& list, ReceiveCb cb, Node* parent) {
  if (MyReward* popup = open(parent)) {
    // Must be set before SetReward, which reads it to decide between crediting and only showing.
    // Set afterwards, the purchase would be credited a second time.
    popup->paid_ = true;
    popup->SetReward(list);
    popup->SetReceive(std::move(cb));
    return popup;
  }
  // The amounts are on the record already, so without a window only the counters need redrawing
  // before the callback runs.
  if (MainScene* m = ConstValue::main.get()) {
    m->RefreshCoin(DataManager::GetGameData().coin);
    m->RefreshLife(DataManager::GetGameData().life);
  }
  refreshRoundCounters();
  if (cb) cb();
  return nullptr;
}

void MyReward::awake() {
  coinTemplate = settings_.coinTemplate;
  jiangliSps = settings_.jiangliSps;
  rewardItem = windowPart(*this, "item");
  claimBtn = windowPart(*this, "claimBtn");
  // The handler leads to close, which ignores a press until SetReward has accepted a list.
  windowButton(*this, "claimBtn", [this] { close(); });
  // The button pops in after the items; until then it cannot be pressed.
  claimBtn->setLocalScale(Vec3{0, 0, 1});
  defineMethod("GoDestroy", [this] { GoDestroy(); });
  // Not fitted to the screen's shape: the items stand near the middle on any phone, and the
  // coins fly in the screen's own points to the top bar.
}

void MyReward::start() {
  // Hides the pattern item only. SetReward clones it and switches each clone on itself, so the
  // list may be given before or after this step.
  rewardItem->setActive(false);
  playSound("reward");
}

// Works on memory alone, so whoever calls it must follow with SetGameData, once for a whole list.
bool MyReward::SaveData(int key, int value) {
  if (value <= 0) return false;
  GameData& data = DataManager::GetGameData();
  // The kind numbers here also index jiangliSps and the seen table in SetReward. A new kind needs
  // a case here, an icon there and a larger kKinds.
  switch (key) {
    case 0: addCapped(data.coin, value); return true;
    case 1: addCapped(data.life, value); return true;
    case 2: addCapped(data.tool_wild, value); return true;
    case 3: addCapped(data.tool_back, value); return true;
    case 4: addCapped(data.tool_add5, value); return true;
    default: return false;
  }
}

// Two or three items stand in one row; four make two rows of two; five put three above two. For
// example, item 3 of 5 is the first of the lower row, at (-100, -80).
Vec3 MyReward::itemPosition(int n, int i) {
  static constexpr Vec3 k2[] = {{-100, 60, 0}, {100, 60, 0}};
  static constexpr Vec3 k3[] = {{-200, 60, 0}, {0, 60, 0}, {200, 60, 0}};
  static constexpr Vec3 k4[] = {{-100, 180, 0}, {100, 180, 0}, {-100, -80, 0}, {100, -80, 0}};
  static constexpr Vec3 k5[] = {{-200, 180, 0}, {0, 180, 0}, {200, 180, 0}, {-100, -80, 0}, {100, -80, 0}};
  // Checked before the tables are read, since an index outside the count would run past their
  // ends. A single item takes the default place, (0, 60).
  if (i < 0 || i >= n) return {0, 60, 0};
  switch (n) {
    case 2: return k2[i];
    case 3: return k3[i];
    case 4: return k4[i];
    case 5: return k5[i];
    default: return {0, 60, 0};
  }
}

void MyReward::SetReward(const RewardList& dicts) {
  if (rewarded_) {
    engine::logWarn("reward popup: it was handed a second reward list; only the first is paid");
    return;
  }
  // Set before any crediting, so a later call stops at the check above. close also needs it, even
  // when the list turns out empty.
  rewarded_ = true;
  rewardDicts.clear();
  // One flag per kind. Since a kind is kept once, there is at most one coin entry and so at most
  // one coin flight to end the popup. The list {0: 1000}, {7: 1}, {0: 500}, {2: 2} becomes {0:
  // 1000}, {2: 2}, with a count of 2.
  bool seen[kKinds] = {};
  for (const auto& [kind, value] : dicts) {
    const std::string entry = "{" + std::to_string(kind) + ": " + std::to_string(value) + "}";
    if (kind < 0 || kind >= kKinds) {
      engine::logWarn("reward popup: reward kind " + entry + " is not one the game knows; left out");
    } else if (value <= 0) {
      engine::logWarn("reward popup: reward " + entry + " pays nothing; left out");
    } else if (seen[kind]) {
      engine::logWarn("reward popup: reward kind " + entry + " is listed twice; the second is left out");
    } else {
      seen[kind] = true;
      rewardDicts.emplace_back(kind, value);
    }
  }
  count = static_cast<int>(rewardDicts.size());
  engine::Templates& templates = engine().templates();
  // The kept entries, not the list as given, set the layout and the pay, so an entry left out
  // leaves no gap between items.
  for (int i = 0; i < count; ++i) {
    const auto [kind, value] = rewardDicts[static_cast<size_t>(i)];
    Node* item = templates.clone(*rewardItem, &node());
    // If cloning fails, a bare node takes the item's place. It has no icon or number, which is why
    // both are looked up with checks below, and the entry is still credited.
    if (!item) item = world().createNode("item", &node());
    // Needed because start may have hidden the pattern already.
    item->setActive(true);
    Utils::popScale(item, static_cast<float>(i) * 0.1f);
    item->setLocalPosition(itemPosition(count, i));
    if (Node* icon = item->find("icon"))
      if (auto* image = icon->getComponent<engine::Image>()) {
        image->setSprite(jiangliSps[static_cast<size_t>(kind)]);
        image->setNativeSize();
      }
    if (Node* num = item->find("num"))
      if (auto* text = num->getComponent<engine::Text>()) text->setText(amountText(kind, value));
    // Kept as a handle in the same order as rewardDicts, so close can pair them by index and
    // notice an item that is gone.
    rewardLists.push_back(item->handle());
    if (!paid_) SaveData(kind, value);
  }
  // Items pop in 0.1 s apart and the button follows the last one: with 3 items they start at 0,
  // 0.1 and 0.2 s, the button at 0.3 s.
  Utils::popScale(claimBtn, static_cast<float>(count) * 0.1f);
  // One save after the loop covers all entries; a paid list was saved by its caller.
  if (!paid_) DataManager::SetGameData();
  if (count == 0) engine::logWarn("reward popup: nothing in the list to pay");
}

void MyReward::close() {
  // The button hides itself on the first press; a second press (or a press before the
  // list came) does nothing.
  if (claimed_ || !rewarded_) return;
  // Set before anything is started, so a second press cannot launch a second flight or another
  // GoDestroy.
  claimed_ = true;
  playSound("button");
  if (auto* b = claimBtn->getComponent<engine::Button>()) b->setInteractable(false);
  MainScene* home = ConstValue::main.get();
  engine::TweenManager& tw = engine().tweens();
  bool coins = false;
  for (int i = 0; i < count; ++i) {
    const auto [kind, value] = rewardDicts[static_cast<size_t>(i)];
    Node* item = rewardLists[static_cast<size_t>(i)].get();
    const float a = kItemStep * static_cast<float>(i);
    // A coin item that is gone leaves the coins flag false, so the timed ending below still closes
    // the window.
    if (!item) continue;
    if (kind == 0) {
      coins = true;
      // The home screen is told apart by its controller: there the counter counts up with the
      // landing coins, in the round it jumps to the new balance.
      if (home) flyCoin(item->localPosition(), value);
      else flyCoin2(item->localPosition(), value);
      showGuang();
      Utils::hideTransAll(item, 0);
      continue;
    }
    // The lives were credited in SetReward; the counter only catches up with the record here.
    if (kind == 1 && home) home->RefreshLife(DataManager::GetGameData().life);
    engine::Tween& seq = tw.sequence(item);
    // Item i waits 0.2 * i + 0.2 s and then hops for 0.7 s, shrinking to 0.4 as it goes.
    seq.appendInterval(a + 0.2f);
    seq.append(tw.jumpLocal(item, kCounter, 150, 1, kItemHop));
    seq.join(tw.scale(item, 0.4f, kItemHop));
    Utils::hideTransAll(item, a + kItemHop);
  }
  Utils::hideScale(claimBtn, {}, 0);
  // The last hop ends at 0.2 * count + 0.7 s, so this leaves 0.1 s to spare: with 2 items the hop
  // ends at 1.1 s and the window goes at 1.2 s. With coins the flight's last landing ends the
  // popup instead, and no timer is set.
  if (!coins) invoke("GoDestroy", kItemStep * static_cast<float>(count) + 0.8f);
}

void MyReward::GoDestroy() {
  refreshRoundCounters();
  finish();
}

void MyReward::finish() {
  // Guards the callback and the destruction against a second ending. The callback is moved out
  // before it is called, so the popup no longer holds it, and it runs while the popup still
  // exists.
  if (finished_) return;
  finished_ = true;
  if (auto cb = std::move(receiveCb)) cb();
  node().destroy();
}

void MyReward::flyCoin(Vec3 pos, int num) {
  MainScene* home = ConstValue::main.get();
  Node* parent = node().parent();
  if (Node* bar = home ? home->topBg : nullptr) {
    // Handle, position and sibling index are noted before the bar is raised and moved, as
    // endFlight and onDestroy restore from them.
    topBar_ = bar->handle();
    topBarHome_ = bar->localPosition();
    topBarIndex_ = bar->siblingIndex();
    bar->setAsLastSibling();
    engine().tweens().moveLocal(bar, kBarDown, kBarSlide);
  }
  // The record already includes the reward, so the display starts below it: a balance of 1500
  // after a reward of 1000 starts at 500 and grows with each landing.
  shown_ = DataManager::GetGameData().coin - num;
  playSound("flyCoin");
  CoinFlight::Path path;
  path.coinTemplate = coinTemplate;
  // The item's place on the popup, on the popup's parent.
  path.from = parent ? Vec3{node().localPosition().x + pos.x * node().localScale().x,
                            node().localPosition().y + pos.y * node().localScale().y, pos.z}
                     : pos;
  path.to = kCounter;
  path.firstWait = 0.1f;
  // The coins fly on the popup's parent and may outlast it, so the landing callback holds a
  // reference it can test instead of a bare pointer.
  const engine::ComponentRef<MyReward> self(this);
  CoinFlight::fly(parent, path, {}, [self, num](int j) {
    MyReward* r = self.get();
    if (!r) return;
    r->shown_ += CoinFlight::share(num, j);
    if (MainScene* m = ConstValue::main.get()) {
      m->RefreshCoin(r->shown_);
      if (Node* bar = r->topBar_.get(); bar && bar->parent()) {
        const Vec3 at = bar->localPosition() + Vec3{-10, -40, 0};
        engine::Effects::spawn(r->engine(), r->settings_.landing, bar->parent(), at);
      }
    }
    // Coin indexes start at 0, so this is the last coin; ending earlier would cut off the
    // remaining counts.
    if (j == CoinFlight::kCoins - 1) r->endFlight();
  });
}

void MyReward::endFlight() {
  Node* bar = topBar_.get();
  // No bar was borrowed, or it has gone since, so there is no slide to wait for.
  if (!bar) {
    finish();
    return;
  }
  engine::TweenManager& tw = engine().tweens();
  const engine::ComponentRef<MyReward> self(this);
  tw.sequence(&node()).append(tw.moveLocal(bar, kBarUp, kBarSlide)).appendCallback([self] {
    MyReward* r = self.get();
    if (!r) return;
    if (Node* b = r->topBar_.get()) {
      // Order and position are restored here, and the handle is cleared before finish destroys the
      // popup; otherwise onDestroy would restore the bar again.
      b->setSiblingIndex(r->topBarIndex_);
      b->setLocalPosition(r->topBarHome_);
    }
    r->topBar_ = {};
    r->finish();
  });
}

void MyReward::flyCoin2(Vec3 pos, int num) {
  (void)num;
  // Shows the credited balance at once, so the landings have nothing to count and only the last
  // one matters, as it ends the popup.
  refreshRoundCounters();
  playSound("flyCoin");
  CoinFlight::Path path;
  path.coinTemplate = coinTemplate;
  path.from = Vec3{node().localPosition().x + pos.x * node().localScale().x,
                   node().localPosition().y + pos.y * node().localScale().y, pos.z};
  path.to = kCounter;
  path.firstWait = 0.1f;
  const engine::ComponentRef<MyReward> self(this);
  CoinFlight::fly(node().parent(), path, {}, [self](int j) {
    if (j != CoinFlight::kCoins - 1) return;
    if (MyReward* r = self.get()) r->finish();
  });
}

void MyReward::showGuang() {
  Node* glow = CoinFlight::glow(&node(), settings_.glow, Vec3{0, 80, 0});
  if (!glow) return;
  // Behind the items, in front of the dim mask.
  glow->setAsFirstSibling();
  // Moved to the front after the glow, which pushes the glow to second place; the other order
  // would put the glow behind the mask.
  if (Node* mask = node().childNamed("mask")) mask->setAsFirstSibling();
}

void MyReward::onDestroy() {
  // Gone in the middle of a coin flight (a scene change, or a caller that closed it): the
  // counters show what is saved and the top bar goes back where it was.
  if (Node* bar = topBar_.get(); bar && !bar->destroyPending()) {
    // Stops a slide still running, which would otherwise move the bar away from the position
    // restored next.
    engine().tweens().kill(bar);
    bar->setSiblingIndex(topBarIndex_);
    bar->setLocalPosition(topBarHome_);
    if (MainScene* m = ConstValue::main.get()) m->RefreshCoin(DataManager::GetGameData().coin);
  }
  topBar_ = {};
}

void MyReward::registerTemplateType() {
  engine::Templates::registerComponent(
      "MyReward", [](Node& node, const nlohmann::json& params, std::string& error) -> engine::Component* {
        namespace jf = engine::jsonfields;
        Settings s;
        if (!jf::optionalString(params, "coinTemplate", s.coinTemplate, error) ||
            !jf::optionalString(params, "glow", s.glow, error) ||
            !jf::optionalString(params, "landing", s.landing, error))
          return nullptr;
        // The icon list may be left out, but if present it must be complete, because SetReward
        // indexes it by kind without a further check.
        if (const auto it = params.find("jiangliSps"); it != params.end()) {
          if (!it->is_array() || it->size() != kKinds) {
            error = "\"jiangliSps\": expected five sprite paths, one per reward kind";
            return nullptr;
          }
          for (size_t k = 0; k < kKinds; ++k) {
            if (!(*it)[k].is_string()) {
              error = "\"jiangliSps\": expected five sprite paths, one per reward kind";
              return nullptr;
            }
            s.jiangliSps[k] = (*it)[k].get<std::string>();
          }
        }
        return node.addComponent<MyReward>(std::move(s));
      });
}

}  // namespace tarnvale
