// Once the tweens and calls of a screen exist, a frame of timed work allocates nothing.
// Allocations are counted through the sanitizer's allocator hook, or, in a build without
// it, a replaced operator new; counting is off except while the frames under test run.
#include <cstdlib>
#include <new>

#include "TweenFixture.h"

namespace {
bool g_counting = false;
long g_allocations = 0;
}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime (its interface header is not installed here).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));
namespace {
void onMalloc(const volatile void*, size_t) {
  if (g_counting) ++g_allocations;
}
void onFree(const volatile void*) {}
const bool g_hooked = [] { return __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0; }();
}  // namespace
#else
void* operator new(std::size_t size) {
  if (g_counting) ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace tweentest {

TEST_F(TweenTest, SteadyFramesOfTweensAndCallsAllocateNothing) {
  struct Ticker : Component {};
  int ticks = 0, beats = 0, loops = 0;
  for (int i = 0; i < 60; ++i) {
    Node* n = make("n");
    const float dur = 0.3f + 0.05f * static_cast<float>(i % 7);
    tw.moveLocal(n, {50, 20, 0}, dur).setLoops(-1, LoopType::Yoyo);
    tw.shakePosition(n, dur, {5, 5, 0}, 8).setLoops(-1);
    tw.punchScale(n, {0.2f, 0.2f, 0}, dur).setLoops(-1);
    tw.fadeTree(n, 0.3f, dur).setLoops(-1, LoopType::Yoyo);
    Tween& seq = tw.sequence(n);
    seq.append(tw.scale(n, 1.1f, dur))
        .append(tw.jumpLocal(n, {0, 0, 0}, 30, 1, dur).onComplete([&] { ++loops; }))
        .appendCallback([&] { ++beats; })
        .setLoops(-1);
    auto* t = n->addComponent<Ticker>();
    t->defineMethod("Timer", [&] { ++ticks; });
    t->invokeRepeating("Timer", 0.01f * static_cast<float>(i), 0.25f);
  }
  for (int i = 0; i < 120; ++i) engine.step(1.0f / 60);  // everything started, storage grown
  g_counting = true;
  std::string* volatile probe = new std::string(64, 'x');  // the counter must see this one
  delete probe;
  g_counting = false;
  ASSERT_GT(g_allocations, 0) << "allocations are not being counted";
  g_allocations = 0;
  g_counting = true;
  for (int i = 0; i < 240; ++i) advanceTimedWork(engine.scheduler(), tw, 1.0f / 60);
  g_counting = false;
  EXPECT_EQ(g_allocations, 0);
  EXPECT_GT(ticks, 60 * 8);  // the work really ran
  EXPECT_GT(beats, 60);
  EXPECT_GT(loops, 60);
}

}  // namespace tweentest
