// Cost of one Engine::step(1/60) on a busy screen: one node per four tweens, running tweens
// of mixed kinds (endless loops, so they keep running) and repeating calls by name, each
// call on its own phase so that a frame holds several distinct callback times.
// Counts are arguments: the default table is 2000/8000 tweens x 0/50/200 calls;
// `engine_frame_bench --tweens N --timers M` runs one screen of that size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/scene/Component.h"
#include "engine/tween/Scheduler.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"

namespace {

using namespace engine;

struct Ticker : Component {
  int ticks = 0;
  void awake() override {
    defineMethod("Timer", [this] { ++ticks; });
  }
};

void buildScreen(Engine& e, int tweens, int timers) {
  TweenManager& tw = e.tweens();
  Node* canvas = e.world().createNode("Canvas");
  std::vector<Node*> nodes;
  const int nodeCount = std::max({1, tweens / 4, timers});
  for (int i = 0; i < nodeCount; ++i) {
    Node* parent = i < 50 ? canvas : nodes[static_cast<size_t>(i % 50)];
    std::string name = "n";
    name += std::to_string(i);
    Node* n = e.world().createNode(std::move(name), parent);
    n->addComponent<Image>()->setFillAmount(0);
    nodes.push_back(n);
  }
  for (int i = 0; i < tweens; ++i) {
    Node* n = nodes[static_cast<size_t>(i % nodeCount)];
    const float dur = 0.5f + 0.01f * static_cast<float>(i % 97);
    switch (i % 10) {
      case 0: tw.moveLocal(n, {100, 50, 0}, dur).setLoops(-1, LoopType::Yoyo); break;
      case 1: tw.scale(n, 1.2f, dur).setLoops(-1, LoopType::Yoyo).setEase(Ease::InOutSine); break;
      case 2: tw.rotate(n, {0, 0, 30}, dur).setLoops(-1, LoopType::Restart); break;
      case 3: tw.fade(n, 0.2f, dur).setLoops(-1, LoopType::Yoyo); break;
      case 4: tw.jumpLocal(n, {0, 0, 0}, 40, 2, dur).setLoops(-1); break;
      case 5: tw.punchScale(n, {0.2f, 0.2f, 0}, dur, 6, 1).setLoops(-1); break;
      case 6: tw.shakePosition(n, dur, {10, 10, 0}, 12, 80, true).setLoops(-1); break;
      case 7: tw.fillAmount(n, 1, dur).setLoops(-1, LoopType::Yoyo); break;
      case 8: {
        Tween& seq = tw.sequence(n);
        seq.append(tw.scale(n, 1.05f, 0.6f)).append(tw.scale(n, 1.0f, 0.6f)).setLoops(-1);
        break;
      }
      default: tw.color(n, {1, 0.5f, 0.5f, 1}, dur).setLoops(-1, LoopType::Yoyo).setEase(Ease::OutBack); break;
    }
  }
  for (int i = 0; i < timers; ++i) {
    auto* t = nodes[static_cast<size_t>(i)]->addComponent<Ticker>();
    // Phases spread over the second: about timers / 60 distinct callback times per frame.
    t->invokeRepeating("Timer", (static_cast<float>(i) + 0.5f) / static_cast<float>(timers), 1);
  }
}

void BM_EngineFrame(benchmark::State& state) {
  Engine e;
  buildScreen(e, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (int i = 0; i < 120; ++i) e.step(1.0f / 60);  // warm: everything started, storage grown
  // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the benchmark library's loop idiom
  for (auto _ : state) e.step(1.0f / 60);
  state.counters["tweens"] = static_cast<double>(e.tweens().activeCount());
  state.counters["calls"] = static_cast<double>(e.scheduler().pendingCount());
  state.counters["nodes"] = static_cast<double>(e.world().nodeCount());
}

/// Reads and removes "--tweens N" and "--timers M" from the command line; 0 when absent.
long takeCount(int& argc, char** argv, const char* flag) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], flag) != 0) continue;
    const long value = std::strtol(argv[i + 1], nullptr, 10);
    for (int j = i; j + 2 <= argc; ++j) argv[j] = argv[j + 2];
    argc -= 2;
    return value < 0 ? 0 : value;
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  const long tweens = takeCount(argc, argv, "--tweens");
  const long timers = takeCount(argc, argv, "--timers");
  auto* bench = benchmark::RegisterBenchmark("BM_EngineFrame", BM_EngineFrame);
  if (tweens >= 0 || timers >= 0) bench->Args({std::max(0L, tweens), std::max(0L, timers)});
  else bench->ArgsProduct({{2000, 8000}, {0, 50, 200}});
  bench->ArgNames({"tweens", "timers"})->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
