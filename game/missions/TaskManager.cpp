/*
 * Keeps the process-wide mission state: the parsed catalogue, the held missions and the pool of
 * positions open for dealing. The catalogue has to be loaded before missions can be dealt from it.
 * Held missions come from the save file or are appended by the caller, and game events then raise
 * their counts in memory. Changes reach the file only through an explicit save, and an empty data
 * path turns both loading and saving off.
 */
#include "game/missions/TaskManager.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/core/JsonDepth.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/records/TimeManger.h"

namespace tarnvale {
namespace {

// Positions are id - 1, so the missing 5 is kind 6. The header's starting pool holds the same
// numbers.
const std::vector<int> kInitialPool{0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12};

// A target of 0 counts as no progress instead of dividing by zero. The result may pass 1: 6 of 4
// gives 1.5.
float percentOf(const Task& t) {
  return t.targetNum != 0 ? static_cast<float>(t.completeNum) / static_cast<float>(t.targetNum) : 0.0f;
}

}  // namespace

std::optional<TaskConfig> parseTaskConfig(std::string_view text, std::string* error) {
  using nlohmann::json;
  std::string parseError;
  json root = engine::parseJsonBounded(text, &parseError);
  auto fail = [&](std::string why) -> std::optional<TaskConfig> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (root.is_discarded()) return fail(parseError);
  if (!root.is_object() || !root.contains("task") || !root["task"].is_array()) return fail("no array \"task\"");
  TaskConfig config;
  for (const json& item : root["task"]) {
    if (!item.is_object()) return fail("a task entry is not an object");
    TaskData d;
    const std::string where = "task entry " + std::to_string(config.task.size());
    // Whole numbers that fit: a fraction or a number past 32 bits is an error of the file,
    // not something to convert.
    std::string bad;
    // A missing key keeps the field's default. After the first bad number the remaining keys are
    // left unread, so the reason names the first.
    const auto readInt = [&](const char* key, int32_t& out) {
      const auto it = item.find(key);
      if (it == item.end() || !bad.empty()) return;
      // Unsigned values are compared as such first, since one above the signed 64-bit range would
      // wrap if read as int64_t. 3000000000 fails here, while -5 goes on to the signed test.
      const bool fits = it->is_number_unsigned()
                            ? it->get<uint64_t>() <= uint64_t{std::numeric_limits<int32_t>::max()}
                            : it->is_number_integer() && it->get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                  it->get<int64_t>() <= std::numeric_limits<int32_t>::max();
      if (fits) out = static_cast<int32_t>(it->get<int64_t>());
      else bad = std::string("\"") + key + "\" is not a whole number from -2147483648 to 2147483647";
    };
    readInt("id", d.id);
    readInt("normal", d.normal);
    readInt("without", d.without);
    if (!bad.empty()) return fail(where + ": " + bad);
    // Reading a value that is not a string throws; caught here, it becomes a reason text like the
    // other failures.
    try {
      if (item.contains("name")) d.name = item["name"].get<std::string>();
      if (item.contains("detail")) d.detail = item["detail"].get<std::string>();
    } catch (const json::exception& e) {
      return fail(where + ": " + e.what());
    }
    config.task.push_back(std::move(d));
  }
  return config;
}

void TaskManager::LoadTaskConfig() {
  // Only a successful parse stops later calls; after a failure the next call tries the asset
  // again.
  if (taskConfig) return;
  if (!engine::Engine::hasCurrent()) return;
  auto text = engine::Engine::current().resources().text("taskConfig");
  if (!text) return;  // the resource layer has logged the missing asset
  std::string error;
  taskConfig = parseTaskConfig(*text, &error);
  if (!taskConfig) engine::logWarn("taskConfig: " + error);
}

void TaskManager::AddTaskList(int id, int without, int gold, int targetNum, int completeNum) {
  Task t;
  t.id = id;
  t.withoutLosing = without != 0;
  t.gold = gold;
  t.targetNum = targetNum;
  t.completeNum = completeNum;
  t.percent = percentOf(t);
  t.finish = false;
  curTaskLists.push_back(t);
}

bool TaskManager::GetTaskList() {
  if (!curTaskLists.empty()) return true;
  auto loaded = LoadData();
  if (!loaded) return false;
  curTaskLists = std::move(*loaded);
  for (const Task& t : curTaskLists) {
    if (t.id < 1) continue;  // no catalogue mission: nothing to take from the pool
    // A loaded mission's position leaves the pool, so it is not dealt again beside itself: kind 7
    // removes position 6. One already gone is passed over.
    auto it = std::find(taskNotes.begin(), taskNotes.end(), t.id - 1);
    if (it != taskNotes.end()) taskNotes.erase(it);
  }
  return !curTaskLists.empty();
}

void TaskManager::SaveTaskList() {
  // An empty list is not written, so the last saved one stays in the file.
  if (!curTaskLists.empty()) SaveData(curTaskLists);
}

void TaskManager::SaveData(const std::vector<Task>& list) {
  const auto path = taskDataPath();
  if (path.empty()) return;  // records kept in memory (tests, tools)
  saveTaskList(path, list);
}

std::optional<std::vector<Task>> TaskManager::LoadData() {
  const auto path = taskDataPath();
  if (path.empty()) return std::nullopt;
  auto file = loadTaskList(path);
  const bool usable = file.state == records::FileState::Loaded || file.state == records::FileState::Restored;
  if (!usable || !file.record || file.record->empty()) return std::nullopt;
  return std::move(file.record);
}

void TaskManager::DOTask(int id, int without, int num) {
  (void)without;
  if (TimeManger::GetTimeInfo().lockPaster || curTaskLists.empty()) return;
  for (Task& t : curTaskLists) {
    if (t.id != id) continue;
    // Counted up to the safe amount a saved count may hold, never past the 32-bit limit.
    t.completeNum = static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{t.completeNum} + num, -records::kMaxAmount, records::kMaxAmount));
    // Kept in step with the count, because the mission page judges completion by percent, not by
    // the two numbers.
    t.percent = percentOf(t);
  }
}

void TaskManager::resetForTests() {
  curTaskLists.clear();
  taskConfig.reset();
  taskNotes = kInitialPool;
}

}  // namespace tarnvale
