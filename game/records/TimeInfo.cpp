#include "game/records/TimeInfo.h"

#include "game/records/RecordsConfig.h"

namespace tarnvale {

const std::array<records::Field<TimeInfo>, 25> kTimeInfoFields{{
    {"harvestTime", &TimeInfo::harvestTime},
    {"taskDay", &TimeInfo::taskDay},
    {"completeMissionNum", &TimeInfo::completeMissionNum},
    {"packetLv", &TimeInfo::packetLv},
    {"changeCount", &TimeInfo::changeCount},
    {"lockPaster", &TimeInfo::lockPaster},
    {"pasterStartDate", &TimeInfo::pasterStartDate},
    {"pasterReward", &TimeInfo::pasterReward},
    {"bigReward", &TimeInfo::bigReward},
    {"recoveryStar", &TimeInfo::recoveryStar},
    {"gradePaster", &TimeInfo::gradePaster},
    {"gradeTask", &TimeInfo::gradeTask},
    {"mapIndex", &TimeInfo::mapIndex},
    {"adsDay", &TimeInfo::adsDay},
    {"packTime1", &TimeInfo::packTime1},
    {"packId", &TimeInfo::packId},
    {"firstVideo", &TimeInfo::firstVideo},
    {"firstPurchase", &TimeInfo::firstPurchase},
    {"winStreakTime", &TimeInfo::winStreakTime},
    {"winCount", &TimeInfo::winCount},
    {"welcomeDay", &TimeInfo::welcomeDay},
    {"showpacktime", &TimeInfo::showpacktime},
    {"harvestSpeedDay", &TimeInfo::harvestSpeedDay},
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
  return records::loadSaveFile<TimeInfo>(path, [](std::span<const uint8_t> b) { return decodeTimeInfo(b); });
}

bool saveTimeInfoFile(const std::filesystem::path& path, const TimeInfo& info) {
  return records::writeSaveFile(path, encodeTimeInfo(info));
}

}  // namespace tarnvale
