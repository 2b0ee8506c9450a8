/*
 * Holds the one player record, filled by the first call that needs it and saved whole through
 * StorageUtil.
 */
#include "game/records/DataManager.h"

#include "game/records/StorageUtil.h"

namespace tarnvale {

std::unique_ptr<GameData> DataManager::m_gameData;

GameData& DataManager::GetGameData() {
  if (!m_gameData) m_gameData = std::make_unique<GameData>(StorageUtil::LoadData());
  return *m_gameData;
}

bool DataManager::SetGameData() { return StorageUtil::SaveData(GetGameData()); }

bool DataManager::SetGameData(const GameData& data) {
  // Without a record yet, `data` becomes it and nothing is loaded; the address check skips copying
  // the record onto itself.
  if (!m_gameData) m_gameData = std::make_unique<GameData>(data);
  else if (&data != m_gameData.get()) *m_gameData = data;
  return StorageUtil::SaveData(*m_gameData);
}

void DataManager::resetForTests() { m_gameData.reset(); }

}  // namespace tarnvale
