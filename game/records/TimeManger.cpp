/*
 * Keeps one record in memory and reads the file only when that record is first needed. Callers
 * change it through the reference from GetTimeInfo, and the change reaches the disk only with a
 * later save. LoadData reads the file afresh and leaves the held record alone.
 */
#include "game/records/TimeManger.h"

#include "game/records/RecordsConfig.h"
#include "game/records/RecordsContext.h"

namespace tarnvale {

std::unique_ptr<TimeInfo> TimeManger::m_timeInfo;

TimeInfo& TimeManger::GetTimeInfo() {
  if (!m_timeInfo) m_timeInfo = std::make_unique<TimeInfo>(LoadData());
  return *m_timeInfo;
}

bool TimeManger::SetTimeInfo() { return SaveData(GetTimeInfo()); }

bool TimeManger::SetTimeInfo(const TimeInfo& info) {
  // With nothing held, `info` is copied without loading the file first. Otherwise assigning in
  // place keeps references from GetTimeInfo valid.
  if (!m_timeInfo) m_timeInfo = std::make_unique<TimeInfo>(info);
  else if (&info != m_timeInfo.get()) *m_timeInfo = info;
  return SaveData(*m_timeInfo);
}

bool TimeManger::SaveData(const TimeInfo& data) {
  return saveTimeInfoFile(RecordsContext::filePath(kTimeInfoFile), data);
}

TimeInfo TimeManger::LoadData() {
  auto loaded = loadTimeInfoFile(RecordsContext::filePath(kTimeInfoFile));
  if (loaded.state == records::FileState::Loaded || loaded.state == records::FileState::Restored)
    return std::move(*loaded.record);
  return TimeInfo{};
}

void TimeManger::ResetData() {
  // Without a held record nothing is loaded, so the rewards in the file stay.
  if (!m_timeInfo) return;
  m_timeInfo->bigReward = false;
  m_timeInfo->pasterReward = std::array<bool, 5>{};
}

void TimeManger::resetForTests() { m_timeInfo.reset(); }

}  // namespace tarnvale
