// libFuzzer target for window templates: any text is either built into nodes or refused
// with a log line, on a headless engine; what was built is destroyed again, leaving the
// scene as it was.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/core/JsonDepth.h"
#include "engine/core/Log.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Canvas.h"

namespace {

engine::Engine& headless() {
  static std::unique_ptr<engine::Engine> e = [] {
    engine::Log::setQuiet(true);
    engine::EngineConfig config;
    config.assetsRoot = "/nonexistent-fuzz-assets";
    return std::make_unique<engine::Engine>(config);
  }();
  return *e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Engine& e = headless();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const nlohmann::json description = engine::parseJsonBounded(text);
  if (description.is_discarded()) return 0;
  engine::Node* canvas = engine::Canvas::findOrCreate(e.world());
  const size_t before = e.world().nodeCount();
  if (engine::Node* n = e.templates().instantiateDescription(description, canvas, "\"fuzz\"")) n->destroy();
  e.step(1.0f / 60);  // destroyed nodes go at the end of the frame
  if (e.world().nodeCount() != before) {
    std::fprintf(stderr, "templates_fuzz: %zu nodes before, %zu after\n", before, e.world().nodeCount());
    std::abort();
  }
  return 0;
}
