// A scratch data folder for the save benchmarks: under $TARNVALE_BENCH_DIR, else /dev/shm
// (so the disk does not time the code), else the temporary folder; removed afterwards.
// Depends on std and POSIX mkdtemp only.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace bench {

struct BenchFolder {
  explicit BenchFolder(const std::string& name) {
    std::filesystem::path base = std::filesystem::temp_directory_path();
    std::error_code ec;
    if (const char* env = std::getenv("TARNVALE_BENCH_DIR"); env && *env) base = env;
    else if (std::filesystem::is_directory("/dev/shm", ec)) base = "/dev/shm";
    std::string pattern = (base / ("tarnvale-" + name + "-bench-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) std::abort();
    path = pattern;
  }
  ~BenchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
  std::filesystem::path path;
};

}  // namespace bench
