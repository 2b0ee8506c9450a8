// Cost of one Engine::step(1/60) on a busy screen: 500 nodes, 2,000 running tweens of mixed
// kinds (endless loops, so they keep running) and 200 repeating calls by name.
#include <benchmark/benchmark.h>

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

void buildScreen(Engine& e) {
  TweenManager& tw = e.tweens();
  Node* canvas = e.world().createNode("Canvas");
  std::vector<Node*> nodes;
  for (int i = 0; i < 500; ++i) {
    Node* parent = i < 50 ? canvas : nodes[static_cast<size_t>(i % 50)];
    std::string name = "n";
    name += std::to_string(i);
    Node* n = e.world().createNode(std::move(name), parent);
    n->addComponent<Image>()->setFillAmount(0);
    nodes.push_back(n);
  }
  for (int i = 0; i < 2000; ++i) {
    Node* n = nodes[static_cast<size_t>(i % 500)];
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
  for (int i = 0; i < 200; ++i) {
    auto* t = nodes[static_cast<size_t>(i)]->addComponent<Ticker>();
    t->invokeRepeating("Timer", 0.01f * static_cast<float>(i % 100), 1);
  }
}

void BM_EngineFrame(benchmark::State& state) {
  Engine e;
  buildScreen(e);
  for (int i = 0; i < 120; ++i) e.step(1.0f / 60);  // warm: everything started, storage grown
  // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the benchmark library's loop idiom
  for (auto _ : state) e.step(1.0f / 60);
  state.counters["tweens"] = static_cast<double>(e.tweens().activeCount());
  state.counters["calls"] = static_cast<double>(e.scheduler().pendingCount());
  state.counters["nodes"] = static_cast<double>(e.world().nodeCount());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
