#include "game/records/StorageUtil.h"

#include "engine/core/Log.h"
#include "game/records/RecordsConfig.h"
#include "game/records/RecordsContext.h"

namespace tarnvale {

bool StorageUtil::SaveData(const GameData& data) {
  return saveGameDataFile(RecordsContext::filePath(kGameDataFile), data);
}

GameData StorageUtil::LoadData() {
  const auto path = RecordsContext::filePath(kGameDataFile);
  auto loaded = loadGameDataFile(path);
  if (loaded.state == records::FileState::Loaded) return std::move(*loaded.record);
  if (loaded.state == records::FileState::Restored) {
    // Back in place at once, so the file exists again as after every start.
    SaveData(*loaded.record);
    return std::move(*loaded.record);
  }
  if (loaded.state == records::FileState::Missing) {
    const auto folder = RecordsContext::dataFolder();
    engine::logDebug("no Exists  " + (folder ? folder->string() : std::string()));
  }
  // From here on the file exists, as after every first start.
  GameData fresh;
  SaveData(fresh);
  return fresh;
}

}  // namespace tarnvale
