// Frames drawn over the last one only where they differ look exactly like frames drawn whole:
// a card slid, faded, turned, sent behind another, hidden and shown, a label changed, the
// table taken away and put back. And what did not change is really left as it was.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontends/sdl/SdlRenderer.h"

namespace {

namespace fs = std::filesystem;

// A quarter of the canvas: 180 x 320 pixels.
constexpr int kW = 180, kH = 320;

// One software renderer drawing into a plain surface.
struct Target {
  explicit Target(const fs::path& assets) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    resources = std::make_unique<engine::Resources>(assets);
    if (sdl) {
      renderer = std::make_unique<frontend::SdlRenderer>(sdl, *resources);
      renderer->setWaitForArt(true);
    }
  }
  ~Target() {
    renderer.reset();
    if (sdl) SDL_DestroyRenderer(sdl);
    if (surface) SDL_FreeSurface(surface);
  }
  Uint32& pixel(int x, int y) { return static_cast<Uint32*>(surface->pixels)[y * surface->pitch / 4 + x]; }

  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<engine::Resources> resources;
  std::unique_ptr<frontend::SdlRenderer> renderer;
};

// The nodes a step changes.
struct Scene {
  engine::Node *table = nullptr, *first = nullptr, *second = nullptr, *label = nullptr;
};

class PartialRedraw : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("partial_redraw_" + std::to_string(::getpid()));
    fs::create_directories(root_ / "art");
    // The table: opaque, with a gradient so a wrong pixel anywhere shows.
    std::ofstream(root_ / "art/table.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"720\" height=\"1280\">"
           "<defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\">"
           "<stop offset=\"0\" stop-color=\"#1c6b3a\"/><stop offset=\"1\" stop-color=\"#0b2e1a\"/>"
           "</linearGradient></defs><rect width=\"720\" height=\"1280\" fill=\"url(#g)\"/></svg>";
    // A card: rounded corners (see-through pixels) and a soft edge.
    std::ofstream(root_ / "art/card.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"140\">"
           "<rect x=\"2\" y=\"2\" width=\"96\" height=\"136\" rx=\"12\" fill=\"#f4efe4\" stroke=\"#8a2430\" "
           "stroke-width=\"4\"/><circle cx=\"50\" cy=\"70\" r=\"24\" fill=\"#c0392b\" fill-opacity=\"0.7\"/></svg>";
    a_ = std::make_unique<Target>(root_);
    b_ = std::make_unique<Target>(root_);
    ASSERT_TRUE(a_->renderer && b_->renderer) << SDL_GetError();

    screen_ = world_.createNode("screen");
    table_ = image("table", "art/table", {720, 1280}, {0, 0});
    first_ = image("first", "art/card", {100, 140}, {-120, 200});
    second_ = image("second", "art/card", {100, 140}, {-80, 160});
    label_ = world_.createNode("label", screen_);
    label_->setSize({300, 60});
    label_->setLocalPosition(0, -400);
    label_->addComponent<engine::Text>("Level 12", 40);
    scene_ = {table_, first_, second_, label_};
  }
  void TearDown() override {
    a_.reset();
    b_.reset();
    fs::remove_all(root_);
  }
  engine::Node* image(const char* name, const char* sprite, engine::Vec2 size, engine::Vec2 at) {
    engine::Node* n = world_.createNode(name, screen_);
    n->setSize(size);
    n->setLocalPosition(at.x, at.y);
    n->addComponent<engine::Image>(sprite);
    return n;
  }
  /// The next frame: `a` draws only what changed, `b` draws it whole.
  void frame() {
    a_->renderer->prepare(world_, kW, kH);
    a_->renderer->drawChanged();
    b_->renderer->prepare(world_, kW, kH);
    b_->renderer->draw();
  }
  /// Pixels where the two targets differ.
  int differing() {
    int n = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) n += a_->pixel(x, y) != b_->pixel(x, y);
    return n;
  }

  fs::path root_;
  std::unique_ptr<Target> a_, b_;
  engine::World world_;
  Scene scene_;
  engine::Node *screen_ = nullptr, *table_ = nullptr, *first_ = nullptr, *second_ = nullptr, *label_ = nullptr;
};

TEST_F(PartialRedraw, everyKindOfChangeLooksAsIfTheFrameWereDrawnWhole) {
  frame();
  ASSERT_EQ(differing(), 0) << "the first frame is drawn whole";
  struct Step {
    const char* what;
    void (*change)(Scene&);
  };
  const Step steps[] = {
      {"a card slides", [](Scene& t) { t.first->setLocalPosition(-60, 120); }},
      {"a card slides a fraction of a pixel", [](Scene& t) { t.first->setLocalPosition(-58.7f, 121.3f); }},
      {"a card fades", [](Scene& t) { t.second->setAlpha(0.45f); }},
      {"a card goes behind the other", [](Scene& t) { t.second->setSiblingIndex(1); }},
      {"a card turns",
       [](Scene& t) {
         t.first->setLocalEuler({0, 0, 25});
       }},
      {"a card grows", [](Scene& t) { t.second->setLocalScale(1.3f); }},
      {"a card is hidden", [](Scene& t) { t.first->setActive(false); }},
      {"a card comes back", [](Scene& t) { t.first->setActive(true); }},
      {"the label changes", [](Scene& t) { t.label->getComponent<engine::Text>()->setText("Level 13"); }},
      {"the table is taken away", [](Scene& t) { t.table->setActive(false); }},
      {"a card moves over the bare background", [](Scene& t) { t.second->setLocalPosition(100, -100); }},
      {"the table comes back", [](Scene& t) { t.table->setActive(true); }},
      {"both cards move at once, far apart",
       [](Scene& t) {
         t.first->setLocalPosition(-300, 560);
         t.second->setLocalPosition(300, -560);
       }},
      {"nothing changes", [](Scene&) {}},
  };
  for (const Step& s : steps) {
    s.change(scene_);
    frame();
    EXPECT_EQ(differing(), 0) << "after: " << s.what;
  }
}

TEST_F(PartialRedraw, whatDidNotChangeIsNotDrawnAgain) {
  frame();
  // Marks on the target: one far from the card, one where the card lies now.
  const Uint32 mark = 0xffff00ff;
  a_->pixel(170, 310) = mark;  // bottom right corner of the table
  a_->pixel(60, 110) = mark;   // under the first card (canvas -120, 200)
  first_->setLocalPosition(-60, 120);
  frame();
  EXPECT_EQ(a_->pixel(170, 310), mark) << "a part that did not change was drawn again";
  EXPECT_NE(a_->pixel(60, 110), mark) << "where the card was is drawn again";
  EXPECT_EQ(a_->pixel(60, 110), b_->pixel(60, 110));
}

}  // namespace
