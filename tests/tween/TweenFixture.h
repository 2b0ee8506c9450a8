// Shared set-up for the tween and scheduler tests: the harness's engine and log capture,
// nodes, and a recorder of callback times (the manager's clock inside a callback is that
// callback's due time).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/scene/Component.h"
#include "engine/tween/Scheduler.h"
#include "engine/tween/TweenManager.h"
#include "support/EngineHarness.h"

namespace tweentest {

using namespace engine;

struct TweenTest : test::EngineTest {
  Engine& engine = boot();
  TweenManager& tw = engine.tweens();
  std::vector<std::pair<std::string, double>> fired;  ///< name and due time, in running order

  Node* make(const char* name = "n", Node* parent = nullptr) { return engine.world().createNode(name, parent); }
  /// A callback that records its name and the time it ran at.
  std::function<void()> rec(std::string name) {
    return [this, name] { fired.emplace_back(name, tw.now()); };
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& f : fired) out.push_back(f.first);
    return out;
  }
  double timeOf(const std::string& name) const {
    for (const auto& f : fired)
      if (f.first == name) return f.second;
    return -1;
  }
  /// Steps `seconds` in frames of `frame` seconds.
  void run(double seconds, float frame = 1.0f / 60) {
    const int n = static_cast<int>(std::lround(seconds / frame));
    for (int i = 0; i < n; ++i) engine.step(frame);
  }
};

}  // namespace tweentest
