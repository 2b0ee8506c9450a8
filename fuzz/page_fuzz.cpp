// libFuzzer target for map page files: any text either reads as a page or fails with a
// reason, and the content checker judges any page that reads without crashing.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/table/MapData.h"
#include "tools/levelcheck/LevelChecker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarnvale;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto page = parseLvDataList(text, &error);
  if (!page) {
    if (error.empty()) {
      std::fprintf(stderr, "page_fuzz: a page that does not read, without a reason\n");
      std::abort();
    }
    return 0;
  }
  content::checkPage(3, *page, "fuzz.json");
  return 0;
}
