// tarnvale-save-trials: two writers on one data folder saving as fast as they can, one of
// them killed (kill -9) at a random moment and the other told to stop at the same moment (it
// finishes the save in hand), many times over. After each trial the player record must be
// whole: there, not empty, readable, holding a value one of the writers saved; the temporary
// files the killed writer left are removed by the next start's clean-up. --old-shared-temp writes the
// way saves were written before (one fixed "<file>.tmp", truncated on open) for comparison.
//
// --no-sync skips the flushes to disk, so the writers race far more often per trial.
// Usage: tarnvale-save-trials [--trials N] [--saves N] [--seed N] [--no-sync] [--old-shared-temp]
// Prints the counts; exit 0 when no trial left a broken file, 1 otherwise, 2 on bad usage.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "game/records/GameData.h"
#include "game/records/RecordsConfig.h"
#include "game/records/RecordsContext.h"
#include "game/records/SaveFile.h"
#include "tools/ToolArgs.h"

namespace fs = std::filesystem;
using namespace tarnvale;

namespace {

constexpr int32_t kWriterStep = 1'000'000;  // writer w saves coin = w * kWriterStep + n

// The former way: one temporary name shared by every writer, truncated on open.
bool writeSharedTemp(const fs::path& path, const std::vector<uint8_t>& bytes, bool sync) {
  const std::string tmp = path.string() + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  if (sync) ::fsync(fd);
  ::close(fd);
  return ::rename(tmp.c_str(), path.c_str()) == 0;
}

volatile sig_atomic_t g_stop = 0;
void onStop(int) { g_stop = 1; }

[[noreturn]] void runWriter(const fs::path& path, int writer, int saves, bool oldWay, bool sync) {
  for (int n = 1; n <= saves && !g_stop; ++n) {
    GameData d;
    d.coin = writer * kWriterStep + n;
    if (oldWay) writeSharedTemp(path, encodeGameData(d), sync);
    else saveGameDataFile(path, d);
  }
  ::_exit(0);
}

struct Counts {
  int trials = 0;
  int killedMidRun = 0;  // the killed writer had not finished when the signal came
  int missing = 0;
  int empty = 0;
  int torn = 0;          // there and not empty, but not a whole record
  int foreignValue = 0;  // a record no writer saved
  int tempsLeft = 0;     // trials whose folder held a temporary file afterwards
  int tempsRemoved = 0;  // files removed by the start-up clean-up
  int tempsAfterCleanUp = 0;
  int lastGoodReadable = 0;
};

bool isTemp(const std::string& name) {
  return engine::isAtomicTempName(name, kGameDataFile) ||
         engine::isAtomicTempName(name, std::string(kGameDataFile) + ".last-good");
}

int countTemps(const fs::path& folder) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(folder))
    if (isTemp(e.path().filename().string())) ++n;
  return n;
}

bool plausible(const GameData& d, int saves) {
  if (d.coin == 0) return true;  // the record the trial started from
  const int writer = d.coin / kWriterStep;
  const int n = d.coin % kWriterStep;
  return (writer == 1 || writer == 2) && n >= 1 && n <= saves;
}

}  // namespace

int main(int argc, char** argv) {
  long long trials = 1000, saves = 1000, seed = 1;
  bool oldWay = false, sync = true;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--trials" && hasValue && tools::toInt(argv[i + 1], trials) && trials > 0) ++i;
    else if (a == "--saves" && hasValue && tools::toInt(argv[i + 1], saves) && saves > 0) ++i;
    else if (a == "--seed" && hasValue && tools::toInt(argv[i + 1], seed)) ++i;
    else if (a == "--old-shared-temp") oldWay = true;
    else if (a == "--no-sync") sync = false;
    else {
      std::cerr << "usage: tarnvale-save-trials [--trials N] [--saves N] [--seed N] [--no-sync] [--old-shared-temp]\n";
      return 2;
    }
  }
  engine::Log::setQuiet(true);
  if (!sync) RecordsContext::setWriteOptions({.sync = false});
  std::mt19937 rng(static_cast<uint32_t>(seed));
  const fs::path base = fs::temp_directory_path() / ("tarnvale-save-trials-" + std::to_string(::getpid()));
  fs::create_directories(base);
  const fs::path path = base / std::string(kGameDataFile);
  Counts c;
  for (long long t = 0; t < trials; ++t) {
    for (const auto& e : fs::directory_iterator(base)) fs::remove_all(e.path());
    if (!saveGameDataFile(path, GameData{})) {
      std::cerr << "tarnvale-save-trials: cannot write into " << base.string() << "\n";
      return 2;
    }
    pid_t pids[2];
    ::signal(SIGTERM, onStop);  // the children inherit it
    for (int w = 0; w < 2; ++w) {
      pids[w] = ::fork();
      if (pids[w] < 0) {
        std::perror("fork");
        return 2;
      }
      if (pids[w] == 0) runWriter(path, w + 1, static_cast<int>(saves), oldWay, sync);
    }
    // A moment somewhere inside the writers' run, then one of them dies without warning.
    const int window = sync ? 4000 : 400;
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, window)(rng)));
    const int victim = std::uniform_int_distribution<int>(0, 1)(rng);
    ::kill(pids[victim], SIGKILL);
    ::kill(pids[1 - victim], SIGTERM);
    for (int w = 0; w < 2; ++w) {
      int status = 0;
      ::waitpid(pids[w], &status, 0);
      if (w == victim && WIFSIGNALED(status)) ++c.killedMidRun;
    }
    ++c.trials;

    std::error_code ec;
    const bool exists = fs::exists(path, ec);
    const auto size = exists ? fs::file_size(path, ec) : 0;
    if (!exists) ++c.missing;
    else if (size == 0) ++c.empty;
    else if (const auto bytes = engine::readFileBytes(path); !bytes) ++c.torn;
    else if (const auto d = decodeGameData(*bytes); !d.record || d.trailingBytes != 0) ++c.torn;
    else if (!plausible(*d.record, static_cast<int>(saves))) ++c.foreignValue;
    if (const auto good = engine::readFileBytes(records::lastGoodPath(path)); good && decodeGameData(*good).record)
      ++c.lastGoodReadable;
    if (countTemps(base) > 0) ++c.tempsLeft;
    c.tempsRemoved += records::removeStaleTemporaryFiles(base);
    c.tempsAfterCleanUp += countTemps(base);
  }
  fs::remove_all(base);

  const int broken = c.missing + c.empty + c.torn + c.foreignValue + c.tempsAfterCleanUp;
  std::cout << "writes: " << (oldWay ? "one shared temporary file (the former way)" : "the game's save path") << "\n"
            << (sync ? "" : "no flushes to disk\n") << "trials: " << c.trials << " (two writers of up to " << saves
            << " saves each, one killed, the other stopped; " << c.killedMidRun << " killed before finishing)\n"
            << "missing: " << c.missing << "\nempty: " << c.empty << "\ntorn: " << c.torn
            << "\nvalue no writer saved: " << c.foreignValue << "\nlast good copy readable: " << c.lastGoodReadable
            << "\ntrials with temporary files left: " << c.tempsLeft << " (" << c.tempsRemoved
            << " removed by the start-up clean-up, " << c.tempsAfterCleanUp << " remaining)\n"
            << (broken == 0 ? "result: every trial left a whole save\n" : "result: BROKEN saves found\n");
  return broken == 0 ? 0 : 1;
}
