// libFuzzer target for the mission catalogue: any text either reads or fails with a reason,
// and the content checker judges what reads without crashing.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/missions/TaskManager.h"
#include "tools/levelcheck/LevelChecker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarnvale;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto config = parseTaskConfig(text, &error);
  if (!config && error.empty()) {
    std::fprintf(stderr, "catalogue_fuzz: a catalogue that does not read, without a reason\n");
    std::abort();
  }
  if (config) content::checkTaskConfigText(text, "taskConfig.json");
  return 0;
}
