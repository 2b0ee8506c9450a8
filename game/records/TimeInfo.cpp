#include "game/records/TimeInfo.h"

#include "game/records/RecordsConfig.h"

namespace tarnvale {

// Each field's name in the file and, for numbers, the values it may hold on load: day keys
// are days of the year, mapIndex one of the fifteen map pages or 15 past the last one (the
// champion mode), packId any (an unknown offer shows none), the garden's stamp any moment
// in range (0 = never collected).
const std::array<records::Field<TimeInfo>, 25> kTimeInfoFields{{
    {"harvestTime", &TimeInfo::harvestTime, {-records::kMaxSecondStamp, records::kMaxSecondStamp}},
    {"taskDay", &TimeInfo::taskDay, records::kDayKey},
    {"completeMissionNum", &TimeInfo::completeMissionNum, records::kAmount},
    {"packetLv", &TimeInfo::packetLv, {0, 3}},
    {"changeCount", &TimeInfo::changeCount, records::kAmount},
    {"lockPaster", &TimeInfo::lockPaster},
    {"pasterStartDate", &TimeInfo::pasterStartDate},
    {"pasterReward", &TimeInfo::pasterReward},
    {"bigReward", &TimeInfo::bigReward},
    {"recoveryStar", &TimeInfo::recoveryStar, {0, 39}},
    {"gradePaster", &TimeInfo::gradePaster},
    {"gradeTask", &TimeInfo::gradeTask},
    {"mapIndex", &TimeInfo::mapIndex, {0, 15}},
    {"adsDay", &TimeInfo::adsDay, records::kDayKey},
    {"packTime1", &TimeInfo::packTime1, records::kTimerStamp},
    {"packId", &TimeInfo::packId, records::kAnyValue},
    {"firstVideo", &TimeInfo::firstVideo},
    {"firstPurchase", &TimeInfo::firstPurchase},
    {"winStreakTime", &TimeInfo::winStreakTime, records::kTimerStamp},
    {"winCount", &TimeInfo::winCount, {-1, records::kMaxAmount}},
    {"welcomeDay", &TimeInfo::welcomeDay, records::kDayKey},
    {"showpacktime", &TimeInfo::showpacktime, records::kAmount},
    {"harvestSpeedDay", &TimeInfo::harvestSpeedDay, records::kDayKey},
    {"isRate", &TimeInfo::isRate},
    {"clubId", &TimeInfo::clubId},
}};

std::vector<uint8_t> encodeTimeInfo(const TimeInfo& info) {
  return nrbf::write(records::singleClassGraph<TimeInfo>(info, "TimeInfo", kTimeInfoFields, kRecordsLibraryName));
}

records::Decoded<TimeInfo> decodeTimeInfo(const nrbf::Graph& graph) {
  return records::decodeSingleClass<TimeInfo>(graph, "TimeInfo", kTimeInfoFields);
}

records::Decoded<TimeInfo> decodeTimeInfo(std::span<const uint8_t> bytes) {
  return records::decodeBytes<TimeInfo>(bytes, [](const nrbf::Graph& g) { return decodeTimeInfo(g); });
}

records::LoadedFile<TimeInfo> loadTimeInfoFile(const std::filesystem::path& path) {
  return records::loadSaveFile<TimeInfo>(path, [&](std::span<const uint8_t> b) {
    auto d = decodeTimeInfo(b);
    if (d.record) records::applyRanges<TimeInfo>(*d.record, kTimeInfoFields, path.filename().string());
    return d;
  });
}

bool saveTimeInfoFile(const std::filesystem::path& path, const TimeInfo& info) {
  return records::writeSaveFile(path, encodeTimeInfo(info));
}

}  // namespace tarnvale
