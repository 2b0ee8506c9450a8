/*
 * Gives the shops a daily pack check, a one-at-a-time opener for queued packs, and price labels. A
 * caller queues a level when take() returns true and then calls openNext, whose `next` callback
 * can call openNext again until the pool is empty. The pool belongs to the caller, while the daily
 * state is shared through ConstValue and the time record.
 */
#include "offers/ShopBonus.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Text.h"
#include "game/album/PasterReward.h"
#include "game/records/DataManager.h"
#include "game/records/TimeKeys.h"
#include "game/records/TimeManger.h"
#include "game/services/CloudSdk.h"
#include "game/services/Store.h"
#include "game/table/ConstValue.h"

namespace tarnvale::shopBonus {

bool take() {
  // Level 12 is refused and 13 passes. A refusal by level leaves the flag alone, so a player who
  // levels up later in the same run can still qualify.
  if (DataManager::GetGameData().curlevel <= 12 || !ConstValue::freePasterWatch) return false;
  TimeInfo& info = TimeManger::GetTimeInfo();
  const int today = dayKey();
  // The flag starts true with every process; the saved day keeps a restart from opening
  // today's bonus a second time.
  if (info.adsDay == today) {
    ConstValue::freePasterWatch = false;
    return false;
  }
  ConstValue::freePasterWatch = false;
  info.adsDay = today;
  TimeManger::SetTimeInfo();
  CloudSdk::CloudEvent("video_coin_card_success", "level", DataManager::GetGameData().curlevel);
  return true;
}

bool openNext(std::deque<int>& pool, engine::Node* parent, std::function<void()> next) {
  if (pool.empty() || !parent || !engine::Engine::hasCurrent()) return false;
  engine::Node* window = engine::Engine::current().templates().instantiate(PasterReward::kTemplate, parent);
  PasterReward* pack = window ? window->getComponent<PasterReward>() : nullptr;
  if (!pack) {
    engine::logWarn("shop: the sticker pack window cannot open; the pack is not given");
    if (window) window->destroy();
    // The failed pack leaves the pool too, so a later call starts with the one behind it; `next`
    // is not run.
    pool.pop_front();
    return false;
  }
  const int level = pool.front();
  // Popped before the window shows, so a callback that re-enters finds the next level: {0, 3}
  // opens 0 and leaves {3}.
  pool.pop_front();
  pack->SetReceive(std::move(next));
  pack->show(level);
  return true;
}

std::string priceOf(const std::string& offer) {
  Store* store = Store::current();
  const Product* p = store ? store->productForOffer(offer) : nullptr;
  return p ? p->price : "Store closed";
}

void showPrice(engine::Node& root, const std::string& path, const std::string& offer) {
  if (engine::Node* n = root.find(path))
    if (auto* t = n->getComponent<engine::Text>()) t->setText(priceOf(offer));
}

}  // namespace tarnvale::shopBonus
