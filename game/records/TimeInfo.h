// The time-keyed progress record: day keys, second stamps, the album season date and the
// once-a-day flags of every calendar-driven feature, and its file "time_info_data.fun".
// Depends on the codec and the time keys.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/records/RecordSchema.h"
#include "game/records/SaveFile.h"
#include "game/records/TimeKeys.h"

namespace tarnvale {

/// The fields are saved by name, in this order. Stamps of -1 mean that nothing runs.
struct TimeInfo {
  int64_t harvestTime = 0;  ///< second stamp of the garden's current growth; 0 = never collected
  int32_t taskDay = 0;      ///< day key of the held missions
  int32_t completeMissionNum = 0;
  int32_t packetLv = 0;  ///< mission sticker packs granted today, 0..3
  int32_t changeCount = 0;
  bool lockPaster = false;    ///< the album season is in its closing days
  DateValue pasterStartDate;  ///< first day of the album season
  /// Page rewards taken, by sticker kind - 1; nullopt is a missing array.
  records::BoolArray5 pasterReward = std::array<bool, 5>{};
  bool bigReward = false;
  int32_t recoveryStar = 0;  ///< 0..39; every 40 give a life
  bool gradePaster = false;
  bool gradeTask = false;  ///< stored only
  int32_t mapIndex = 0;    ///< highest unlocked map page
  int32_t adsDay = 0;
  int64_t packTime1 = -1;  ///< start of the running timed offer
  int32_t packId = 0;
  bool firstVideo = true;     ///< stored only
  bool firstPurchase = true;  ///< stored only
  int64_t winStreakTime = -1;
  int32_t winCount = -1;  ///< wins in the running streak; -1 = none
  int32_t welcomeDay = 0;
  int32_t showpacktime = 0;
  int32_t harvestSpeedDay = 0;
  bool isRate = false;
  /// The player's club; empty = none, nullopt = a missing value in the file.
  std::optional<std::string> clubId = std::string();

  friend bool operator==(const TimeInfo&, const TimeInfo&) = default;
};

extern const std::array<records::Field<TimeInfo>, 25> kTimeInfoFields;

std::vector<uint8_t> encodeTimeInfo(const TimeInfo& info);
records::Decoded<TimeInfo> decodeTimeInfo(const nrbf::Graph& graph);
records::Decoded<TimeInfo> decodeTimeInfo(std::span<const uint8_t> bytes);

/// Reads the file at `path`; an unreadable one is set aside (see SaveFile.h).
records::LoadedFile<TimeInfo> loadTimeInfoFile(const std::filesystem::path& path);
/// Replaces the file atomically; false (logged) when the write failed.
bool saveTimeInfoFile(const std::filesystem::path& path, const TimeInfo& info);

}  // namespace tarnvale
