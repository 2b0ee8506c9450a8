/*
 * Adds each reward to the player's game data by its kind number, stores the data once, then
 * updates the main scene's coin and life displays and runs the callback.
 */
#include "game/album/AlbumPayout.h"

#include "engine/core/Log.h"
#include "game/map/MainScene.h"
#include "game/records/DataManager.h"
#include "game/table/ConstValue.h"

namespace tarnvale {

void payAlbumReward(const RewardList& list, std::function<void()> cb) {
  // Interim: credited here until the reward popup is merged in.
  GameData& data = DataManager::GetGameData();
  for (const auto& [kind, amount] : list) {
    // Negative amounts are skipped, so a reward never lowers a total.
    if (amount < 0) continue;
    switch (kind) {
      case 0: data.coin += amount; break;
      case 1: data.life += amount; break;
      case 2: data.tool_wild += amount; break;
      case 3: data.tool_back += amount; break;
      case 4: data.tool_add5 += amount; break;
      default: break;
    }
  }
  DataManager::SetGameData();
  // The main scene may be absent; the rewards still count.
  if (MainScene* m = ConstValue::main.get()) {
    m->RefreshCoin(data.coin);
    m->RefreshLife(data.life);
  }
  if (cb) cb();
}

}  // namespace tarnvale
