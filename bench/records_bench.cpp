// Load and save of the four save files, and their codec alone (bytes in memory). Saves skip
// the sync. The files go to $TARNVALE_BENCH_DIR, else /dev/shm when there is one, else the
// temporary folder: on ext4 a rename over an existing file costs far more than the save
// itself, and that is the file system's figure, not ours. Target: median under 50 us each.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "bench/BenchFolder.h"
#include "game/album/Paster.h"
#include "game/missions/Task.h"
#include "game/records/GameData.h"
#include "game/records/RecordsContext.h"
#include "game/records/TimeInfo.h"

using namespace tarnvale;
namespace fs = std::filesystem;

namespace {

// The static folder is made on the first call and lasts until the program exits, so the file
// benchmarks share one directory. loadBench and saveBench both get their path here before they
// touch a file, which puts the write options in place before the first save.
const fs::path& folder() {
  static bench::BenchFolder f("records");
  // Saves without the sync, which would time the disk rather than the code.
  RecordsContext::setWriteOptions({.sync = false});
  return f.path;
}

// Fixed values, so each run handles the same record and its timings can be compared with earlier
// ones.
GameData sampleGame() {
  GameData d;
  d.curlevel = 412;
  d.coin = 18'250;
  d.stars = 13;
  d.life = 4;
  d.freeUndo = true;
  return d;
}

TimeInfo sampleTime() {
  TimeInfo t;
  t.harvestTime = 63'900'000'000LL;
  t.taskDay = 120;
  t.pasterStartDate = {638'800'000'000'000'000LL, 2};
  t.pasterReward = std::array<bool, 5>{true, false, true, false, false};
  t.clubId = "club-2291";
  return t;
}

// The values go in by position, so reordering Task's members changes their meaning. The sixth is
// the fifth over the fourth (12 / 30 = 0.4, 120 / 500 = 0.24), and the last is true only where
// that reaches 1.
std::vector<Task> sampleTasks() {
  return {{1, false, 0, 30, 12, 0.4f, false}, {8, false, 0, 3, 3, 1.0f, true}, {10, false, 0, 500, 120, 0.24f, false}};
}

// Spreads the counts by a fixed formula instead of at random: kind 2 with id 3 gives (14 + 3) % 4
// = 1.
PasterAlbum sampleAlbum() {
  PasterAlbum a = makeFreshAlbum();
  for (auto& page : a)
    for (auto& p : page) p.num = (p.kind * 7 + p.id) % 4;
  return a;
}

// The file is written once, before the timed loop, so only reading and decoding are measured. Save
// must return something that tests true on success, and Load something with a testable record
// member.
template <class Save, class Load>
void loadBench(benchmark::State& state, const char* name, Save save, Load load) {
  const fs::path path = folder() / name;
  if (!save(path)) state.SkipWithError("cannot write the sample file");
  for (auto _ : state) {
    auto loaded = load(path);
    if (!loaded.record) state.SkipWithError("the sample file did not load");
    // Keeps the compiler from dropping a load whose result is not used otherwise.
    benchmark::DoNotOptimize(loaded);
  }
}

// Each save after the first meets the file left by the one before. The load benchmarks use the
// same names but write their own file first, so neither kind depends on which ran earlier.
template <class Save>
void saveBench(benchmark::State& state, const char* name, Save save) {
  const fs::path path = folder() / name;
  for (auto _ : state) {
    if (!save(path)) state.SkipWithError("save failed");
  }
}

void BM_LoadGameData(benchmark::State& s) {
  loadBench(
      s, "game_data.fun", [](const fs::path& p) { return saveGameDataFile(p, sampleGame()); }, loadGameDataFile);
}
// The sample is built outside the loop, so its cost stays out of the figure. The lambda may hold
// it by reference because saveBench returns before it goes away.
void BM_SaveGameData(benchmark::State& s) {
  const GameData d = sampleGame();
  saveBench(s, "game_data.fun", [&](const fs::path& p) { return saveGameDataFile(p, d); });
}
void BM_LoadTimeInfo(benchmark::State& s) {
  loadBench(
      s, "time_info_data.fun", [](const fs::path& p) { return saveTimeInfoFile(p, sampleTime()); }, loadTimeInfoFile);
}
void BM_SaveTimeInfo(benchmark::State& s) {
  const TimeInfo t = sampleTime();
  saveBench(s, "time_info_data.fun", [&](const fs::path& p) { return saveTimeInfoFile(p, t); });
}
void BM_LoadTaskList(benchmark::State& s) {
  loadBench(
      s, "task_data.fun", [](const fs::path& p) { return saveTaskList(p, sampleTasks()); }, loadTaskList);
}
void BM_SaveTaskList(benchmark::State& s) {
  const auto tasks = sampleTasks();
  saveBench(s, "task_data.fun", [&](const fs::path& p) { return saveTaskList(p, tasks); });
}
void BM_LoadPasterAlbum(benchmark::State& s) {
  loadBench(
      s, "paster_data.fun", [](const fs::path& p) { return savePasterAlbum(p, sampleAlbum()); }, loadPasterAlbum);
}
void BM_SavePasterAlbum(benchmark::State& s) {
  const PasterAlbum a = sampleAlbum();
  saveBench(s, "paster_data.fun", [&](const fs::path& p) { return savePasterAlbum(p, a); });
}

// Times one encode and one decode together, including the allocation of the byte vector. It never
// calls folder(), so no file is involved. The span only views bytes, which must therefore outlive
// the decode call.
template <class Encode, class Decode>
void codecBench(benchmark::State& state, Encode encode, Decode decode) {
  for (auto _ : state) {
    const std::vector<uint8_t> bytes = encode();
    auto back = decode(std::span<const uint8_t>(bytes));
    if (!back.record) state.SkipWithError("the record did not decode");
    benchmark::DoNotOptimize(back);
  }
}

void BM_CodecGameData(benchmark::State& s) {
  const GameData d = sampleGame();
  codecBench(
      s, [&] { return encodeGameData(d); }, [](std::span<const uint8_t> b) { return decodeGameData(b); });
}
void BM_CodecTimeInfo(benchmark::State& s) {
  const TimeInfo t = sampleTime();
  codecBench(
      s, [&] { return encodeTimeInfo(t); }, [](std::span<const uint8_t> b) { return decodeTimeInfo(b); });
}
void BM_CodecTaskList(benchmark::State& s) {
  const auto tasks = sampleTasks();
  codecBench(
      s, [&] { return encodeTaskList(tasks); }, [](std::span<const uint8_t> b) { return decodeTaskList(b); });
}
void BM_CodecPasterAlbum(benchmark::State& s) {
  const PasterAlbum a = sampleAlbum();
  codecBench(
      s, [&] { return encodePasterAlbum(a); }, [](std::span<const uint8_t> b) { return decodePasterAlbum(b); });
}

}  // namespace

// Registration is what makes a benchmark run; a function without such a line is never called.
BENCHMARK(BM_LoadGameData);
BENCHMARK(BM_SaveGameData);
BENCHMARK(BM_LoadTimeInfo);
BENCHMARK(BM_SaveTimeInfo);
BENCHMARK(BM_LoadTaskList);
BENCHMARK(BM_SaveTaskList);
BENCHMARK(BM_LoadPasterAlbum);
BENCHMARK(BM_SavePasterAlbum);
BENCHMARK(BM_CodecGameData);
BENCHMARK(BM_CodecTimeInfo);
BENCHMARK(BM_CodecTaskList);
BENCHMARK(BM_CodecPasterAlbum);
