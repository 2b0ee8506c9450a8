// The round's and the result screens' effects and win decorations, made from the shipped
// assets: each one loads without a warning, draws only pictures that exist, carries the
// clips the round plays on it, and is over after its short life.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Effects.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "game/table/TableRules.h"
#include "shell/GameBoot.h"
#include "support/GameHarness.h"

namespace {

using engine::Node;

enum class Kind { Effect, Template };
enum class End { Removed, Fades };  // the node goes by itself / it stays, drawing nothing

struct Look {
  const char* path;
  Kind kind;
  std::vector<std::string> clips;  // clips the game code plays on the root
  float life;                      // seconds by which it must be over
  End end = End::Removed;
};

void PrintTo(const Look& look, std::ostream* os) { *os << look.path; }

// The clips the round plays on the win-streak backdrop, from the bonus table itself.
std::vector<std::string> streakClips() {
  std::vector<std::string> clips;
  for (int c = 1; c <= 12; ++c)
    if (const char* clip = tarnvale::streakBonusFor(c).clip;
        clip && std::find(clips.begin(), clips.end(), clip) == clips.end())
      clips.emplace_back(clip);
  return clips;
}

const std::vector<Look>& looks() {
  static const std::vector<Look> table = {
      {"Particals/glow1", Kind::Effect, {}, 1.0f},
      {"Particals/dis", Kind::Effect, {}, 1.0f},
      {"Particals/wild", Kind::Effect, {}, 1.0f},
      {"Particals/zhuaheng", Kind::Effect, {}, 0.6f},
      {"Particals/fireworkGold", Kind::Effect, {}, 1.5f},
      {"Particals/fireworkPink", Kind::Effect, {}, 1.5f},
      {"Particals/starLizi", Kind::Effect, {}, 1.0f},
      {"Particals/carrot", Kind::Effect, {}, 1.0f},
      {"Prefabs/chuizi", Kind::Template, {"hammerBeat"}, 3.0f},
      {"Prefabs/iceCard", Kind::Template, {}, 1.0f},
      {"Prefabs/icebreak", Kind::Template, {}, 1.0f},
      {"Prefabs/bringToolBg", Kind::Template, streakClips(), 4.0f},
      {"Prefabs/winLizi", Kind::Template, {}, 2.0f},
      {"Prefabs/winRibbon1", Kind::Template, {}, 3.0f, End::Fades},
      {"Prefabs/winRibbon2", Kind::Template, {}, 3.0f, End::Fades},
      {"Prefabs/winFirework1", Kind::Template, {}, 1.8f, End::Fades},
      {"Prefabs/winFirework2", Kind::Template, {}, 1.8f, End::Fades},
  };
  return table;
}

void forTree(Node& n, const std::function<void(Node&)>& fn) {
  fn(n);
  for (Node* c : n.children()) forTree(*c, fn);
}

// Pictures drawn anywhere in the tree, and whether anything is still visible.
struct Drawn {
  std::vector<std::string> sprites;
  int emitters = 0;
  int particles = 0;
  int visibleImages = 0;
};

// Seen at all: shown, not fully transparent, not shrunk to nothing (with its parents).
bool visible(const Node& n) {
  if (!n.activeInHierarchy()) return false;
  for (const Node* p = &n; p; p = p->parent()) {
    const engine::Vec3 s = p->localScale();
    if (p->color().a <= 0.01f || s.x == 0 || s.y == 0) return false;
  }
  return true;
}

Drawn drawnBy(Node& root) {
  Drawn d;
  forTree(root, [&d](Node& n) {
    if (const auto* img = n.getComponent<engine::Image>()) {
      if (!img->sprite().empty()) d.sprites.push_back(img->sprite());
      if (visible(n)) ++d.visibleImages;
    }
    if (const auto* e = n.getComponent<engine::ParticleEmitter>()) {
      if (!e->settings().sprite.empty()) d.sprites.push_back(e->settings().sprite);
      ++d.emitters;
      d.particles += static_cast<int>(e->particles().size());
    }
  });
  return d;
}

class Looks : public test::GameTest, public ::testing::WithParamInterface<Look> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    setup.soundDevice = false;
    boot();
    tarnvale::registerGameComponents();
    stage = eng->world().createNode("stage", nullptr);
  }
  void advance(float seconds) {
    for (long i = 0; i < std::lround(seconds * 60); ++i) eng->step(1.0f / 60);
  }

  Node* stage = nullptr;
};

TEST_P(Looks, ShowsRealArtCarriesItsClipsAndIsOverAfterItsLife) {
  const Look& look = GetParam();
  ASSERT_TRUE(eng->resources().hasText(look.path)) << look.path << " is not in the assets";
  Node* root = look.kind == Kind::Effect ? engine::Effects::spawn(*eng, look.path, stage, {})
                                         : eng->templates().instantiate(look.path, stage);
  ASSERT_NE(root, nullptr);
  const engine::NodeHandle handle = root->handle();

  if (!look.clips.empty()) {
    const auto* anim = root->getComponent<engine::Animator>();
    ASSERT_NE(anim, nullptr) << look.path << " has no animator";
    for (const std::string& clip : look.clips) EXPECT_TRUE(anim->hasClip(clip)) << look.path << " lacks clip " << clip;
  }

  advance(0.1f);
  const Drawn first = drawnBy(*root);
  EXPECT_GT(first.particles + first.visibleImages, 0) << look.path << " shows nothing";
  for (const std::string& sprite : first.sprites)
    EXPECT_TRUE(eng->resources().hasSprite(sprite)) << look.path << ": " << sprite;

  advance(look.life);
  if (look.end == End::Removed) {
    EXPECT_EQ(handle.get(), nullptr) << look.path << " is still there after " << look.life << " s";
  } else {
    ASSERT_NE(handle.get(), nullptr);
    const Drawn last = drawnBy(*handle.get());
    EXPECT_EQ(last.emitters, 0) << look.path;
    EXPECT_EQ(last.visibleImages, 0) << look.path << " still shows after " << look.life << " s";
  }
  // A missing picture, clip target or component says so in a warning.
  for (const std::string& line : log.warnings()) ADD_FAILURE() << look.path << ": " << line;
}

INSTANTIATE_TEST_SUITE_P(RoundAndResults, Looks, ::testing::ValuesIn(looks()),
                         [](const ::testing::TestParamInfo<Look>& param) {
                           std::string name = param.param.path;
                           for (char& c : name)
                             if (c == '/' || c == '.') c = '_';
                           return name;
                         });

}  // namespace
