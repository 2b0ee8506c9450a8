// The sticker album: one weighted draw, one whole pack credited in memory, and loading and
// saving the album through PasterManager (saves without the sync, into /dev/shm when there is
// one, as the records benchmark does). Target: well under a millisecond each.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/BenchFolder.h"
#include "engine/core/Random.h"
#include "game/album/PasterManager.h"
#include "game/records/RecordsContext.h"

using namespace tarnvale;
namespace fs = std::filesystem;

namespace {

void inMemory() {
  RecordsContext::reset();
  RecordsContext::setDataFolder({});
  PasterManager::resetForTests();
  PasterManager::LoadPasterList();
}

void BM_OneDraw(benchmark::State& state) {
  inMemory();
  engine::Random rng(7);
  for (auto _ : state) benchmark::DoNotOptimize(PasterManager::GetPasterByPackageLv(4, rng));
}
BENCHMARK(BM_OneDraw);

// Eleven draws with their crediting; the save is off (no data folder), the draws are what is timed.
void BM_PackOfElevenInMemory(benchmark::State& state) {
  inMemory();
  engine::Random rng(7);
  for (auto _ : state) {
    benchmark::DoNotOptimize(PasterManager::openPack(4, rng));
    if (PasterManager::pasterNew.size() > 1000) PasterManager::pasterNew.clear();
  }
}
BENCHMARK(BM_PackOfElevenInMemory);

void BM_LoadAlbum(benchmark::State& state) {
  static bench::BenchFolder folder("album");
  RecordsContext::reset();
  RecordsContext::setDataFolder(folder.path);
  RecordsContext::setWriteOptions({.sync = false});
  PasterManager::resetForTests();
  PasterManager::LoadPasterList();  // writes the file once
  for (auto _ : state) PasterManager::LoadPasterList();
}
BENCHMARK(BM_LoadAlbum);

void BM_SaveAlbum(benchmark::State& state) {
  static bench::BenchFolder folder("album");
  RecordsContext::reset();
  RecordsContext::setDataFolder(folder.path);
  RecordsContext::setWriteOptions({.sync = false});
  PasterManager::resetForTests();
  PasterManager::LoadPasterList();
  for (auto _ : state) benchmark::DoNotOptimize(PasterManager::SavePasterList());
}
BENCHMARK(BM_SaveAlbum);

}  // namespace
