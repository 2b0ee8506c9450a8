// The daily missions' data side: the catalogue read from the text asset "taskConfig", the
// three missions held today, the pool of catalogue positions that may still be dealt, the
// counting of game events toward the held missions, and the file "task_data.fun".
// All static, one set per process. Depends on Task.h (record and file codec) and the
// time-keyed record (the album lock stops counting).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/missions/Task.h"

namespace tarnvale {

/// One catalogue entry. Entry k stands at position k - 1.
struct TaskData {
  int32_t id = 0;  ///< mission kind, 1-based
  std::string name;
  std::string detail;
  int32_t normal = 0;  ///< target count
  int32_t without = 0;
};

struct TaskConfig {
  std::vector<TaskData> task;
};

/// Parses the catalogue text; nullopt and a reason when it is not the expected JSON.
std::optional<TaskConfig> parseTaskConfig(std::string_view json, std::string* error = nullptr);

class TaskManager {
 public:
  /// Held missions, in row order.
  static inline std::vector<Task> curTaskLists;
  /// The catalogue; absent until LoadTaskConfig.
  static inline std::optional<TaskConfig> taskConfig;
  /// Catalogue positions (id - 1) that may be dealt; kind 6 is never among them.
  static inline std::vector<int> taskNotes{0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12};

  /// Reads "taskConfig" once per process (a missing or broken asset is logged and stays absent).
  static void LoadTaskConfig();
  /// Appends a held mission, percent = completeNum / targetNum.
  static void AddTaskList(int id, int without, int gold, int targetNum, int completeNum);
  /// True when missions are held after the call (loading the saved list when none is held).
  static bool GetTaskList();
  /// Writes the held list when it is not empty.
  static void SaveTaskList();
  static void SaveData(const std::vector<Task>& list);
  /// The saved list, or nullopt when there is none (missing, empty or unreadable file).
  static std::optional<std::vector<Task>> LoadData();
  /// Counts `num` toward every held mission of kind `id`. Nothing counts while the album
  /// season is locked; `without` does not affect counting. Nothing is saved here.
  static void DOTask(int id, int without, int num);

  /// Back to the state of a fresh process (tests).
  static void resetForTests();
};

}  // namespace tarnvale
