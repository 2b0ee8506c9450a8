// A held daily mission as saved, and the file "task_data.fun" holding the list of them (the
// runtime's generic list of Task). The mission manager calls loadTaskList / saveTaskList.
// Depends on the records codec (game/records).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "game/records/RecordSchema.h"
#include "game/records/SaveFile.h"

namespace tarnvale {

/// The fields are saved by name, in this order.
struct Task {
  int32_t id = 0;  ///< mission kind (catalogue id)
  bool withoutLosing = false;
  int32_t gold = 0;  ///< dealt as 0; not used
  int32_t targetNum = 0;
  int32_t completeNum = 0;  ///< may pass targetNum
  float percent = 0;        ///< completeNum / targetNum, not capped; complete at 1 or more
  bool finish = false;      ///< the mission page has recorded it as completed

  friend bool operator==(const Task&, const Task&) = default;
};

extern const std::array<records::Field<Task>, 7> kTaskFields;

/// Array capacity of a list that grew by adding `count` tasks to an empty one (0, 4, 8, 16 ...).
int32_t taskListCapacity(size_t count);

std::vector<uint8_t> encodeTaskList(const std::vector<Task>& tasks);
records::Decoded<std::vector<Task>> decodeTaskList(const nrbf::Graph& graph);
records::Decoded<std::vector<Task>> decodeTaskList(std::span<const uint8_t> bytes);

/// "task_data.fun" in the data folder; empty without one.
std::filesystem::path taskDataPath();
/// Reads the held list. Missing: no record. Unreadable: set aside and logged, no record.
records::LoadedFile<std::vector<Task>> loadTaskList(const std::filesystem::path& path);
/// Replaces the file atomically; false (logged) when the write failed.
bool saveTaskList(const std::filesystem::path& path, const std::vector<Task>& tasks);

}  // namespace tarnvale
