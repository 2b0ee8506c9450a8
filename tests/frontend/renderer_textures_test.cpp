// The textures a frame holds: when a screen's pictures would take the held art past two
// windows' worth, pictures of the screen left behind are freed before the new ones are made,
// nothing the frame draws is ever freed, a label off the window gets no texture, and a
// picture held steady larger than its raster or reaching past the window's sides is made
// once, at the size and in the columns that show.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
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

// A window of 72 x 128 pixels: a tenth of the canvas, so a full-window picture is small.
constexpr int kW = 72, kH = 128;

class RendererTextures : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("renderer_budget_" + std::to_string(::getpid()));
    fs::create_directories(root_ / "bg");
    for (const char* name : {"a", "b", "c"}) writeSvg("bg/" + std::string(name), 720, 1280);
    writeSvg("bg/badge", 72, 72);
    target_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target_, nullptr);
    sdl_ = SDL_CreateSoftwareRenderer(target_);
    ASSERT_NE(sdl_, nullptr);
    resources_ = std::make_unique<engine::Resources>(root_);
    renderer_ = std::make_unique<frontend::SdlRenderer>(sdl_, *resources_);
    renderer_->setWaitForArt(true);  // every picture made in the frame that shows it
  }
  void TearDown() override {
    renderer_.reset();
    SDL_DestroyRenderer(sdl_);
    SDL_FreeSurface(target_);
    fs::remove_all(root_);
  }
  void writeSvg(const std::string& path, int w, int h) {
    std::ofstream(root_ / (path + ".svg"))
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h << "\"><rect width=\"" << w
        << "\" height=\"" << h << "\" fill=\"#336699\"/></svg>";
  }
  /// A screen: one root holding a picture per sprite, each at its declared size.
  engine::Node* screen(const std::string& name, std::initializer_list<std::pair<const char*, float>> sprites) {
    engine::Node* root = world_.createNode(name);
    for (const auto& [sprite, side] : sprites) {
      engine::Node* n = world_.createNode(sprite, root);
      n->setSize({side, side * (side >= 720 ? 1280.0f / 720.0f : 1.0f)});
      n->addComponent<engine::Image>(sprite);
    }
    return root;
  }
  void frame() { renderer_->prepare(world_, kW, kH); }

  fs::path root_;
  SDL_Surface* target_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<engine::Resources> resources_;
  std::unique_ptr<frontend::SdlRenderer> renderer_;
  engine::World world_;
};

TEST_F(RendererTextures, aScreenLeftBehindGivesUpItsArtBeforeTheNextOneIsMade) {
  engine::Node* home = screen("home", {{"bg/a", 720}, {"bg/badge", 72}});
  frame();
  ASSERT_EQ(renderer_->spriteTextureCount(), 2u);
  // The next screen's two backgrounds and the one left behind would be three windows.
  home->setActive(false);
  screen("round", {{"bg/b", 720}, {"bg/c", 720}});
  frame();
  // Both old pictures went in the same frame (least recently drawn first), not frames later.
  EXPECT_EQ(renderer_->spriteTextureCount(), 2u);
}

TEST_F(RendererTextures, whatTheFrameDrawsStaysEvenPastTheBudget) {
  screen("busy", {{"bg/a", 720}, {"bg/b", 720}, {"bg/c", 720}, {"bg/badge", 72}});
  frame();
  frame();
  EXPECT_EQ(renderer_->spriteTextureCount(), 4u);
}

TEST_F(RendererTextures, withinTheBudgetAScreenLeftBehindKeepsItsArtForAQuickReturn) {
  engine::Node* home = screen("home", {{"bg/a", 720}});
  frame();
  home->setActive(false);
  engine::Node* window = screen("window", {{"bg/badge", 72}});
  frame();
  EXPECT_EQ(renderer_->spriteTextureCount(), 2u);
  window->setActive(false);
  home->setActive(true);
  frame();
  EXPECT_EQ(renderer_->spriteTextureCount(), 2u);
}

// Labels on the home pages beside the one shown: only what may show is made.
TEST_F(RendererTextures, labelsWhollyOffTheWindowGetNoTexture) {
  engine::Node* pages = world_.createNode("pages");
  struct Case {
    const char* text;
    float x;  ///< the label's centre; the window shows -360..360 (the canvas is 720 wide here)
    float width;
    bool made;
  };
  const Case cases[] = {
      {"Level 12", 0, 200, true},                                      // on the page shown
      {"Level 13", 720, 200, false},                                   // on the next page
      {"Level 11", -720, 200, false},                                  // on the page before
      {"A long line that runs far past its own point", 420, 0, true},  // unwrapped: reaches in
  };
  for (const Case& c : cases) {
    engine::Node* n = world_.createNode(c.text, pages);
    n->setSize({c.width, 40});
    n->setLocalPosition({c.x, 0, 0});
    n->addComponent<engine::Text>(c.text, 30);
  }
  frame();
  if (renderer_->textTextureCount() == 0) GTEST_SKIP() << "no font on this machine: text is off";
  size_t expected = 0;
  for (const Case& c : cases) expected += c.made ? 1 : 0;
  EXPECT_EQ(renderer_->textTextureCount(), expected);
}

// Pictures drawn at another size than their raster, or reaching past the window's sides.
class PlannedSprites : public RendererTextures {
 protected:
  void SetUp() override {
    RendererTextures::SetUp();
    // A bar twice the canvas wide and flatter than its art, as the home screen's bars are
    // drawn; colours run across it so columns in the wrong place show.
    std::ofstream(root_ / "bg/bar.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"720\" height=\"230\" viewBox=\"0 0 720 230\">"
           "<defs><linearGradient id=\"g\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" x2=\"720\" y2=\"0\">"
           "<stop offset=\"0\" stop-color=\"#ff0000\"/><stop offset=\"1\" stop-color=\"#0000ff\"/>"
           "</linearGradient></defs><rect width=\"720\" height=\"230\" fill=\"url(#g)\"/></svg>";
    std::ofstream(root_ / "bg/strip.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"200\" viewBox=\"0 0 400 200\">"
           "<rect width=\"400\" height=\"200\" rx=\"50\" fill=\"#336699\"/></svg>";
  }
  engine::Node* picture(const char* sprite, engine::Vec2 size, float scale) {
    engine::Node* n = world_.createNode(sprite);
    n->setSize(size);
    n->setLocalScale(scale);
    n->addComponent<engine::Image>(sprite);
    return n;
  }
  std::vector<Uint32> shown() {
    renderer_->draw();
    std::vector<Uint32> px(static_cast<size_t>(kW) * kH);
    SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), kW * 4);
    return px;
  }
};

TEST_F(PlannedSprites, aBarPastTheWindowsSidesIsMadeOnlyInTheColumnsThatShowAndLooksTheSame) {
  picture("bg/bar", {1440, 100}, 1);
  frame();  // first seen: the whole raster, 72 x 23 pixels
  ASSERT_EQ(renderer_->spriteBytes(), 72 * 23 * 4);
  const std::vector<Uint32> whole = shown();
  frame();
  // The 72 pixels of the window show 36 of its 72 columns; one more each side for smoothing.
  EXPECT_EQ(renderer_->spriteBytes(), 38 * 23 * 4);
  EXPECT_EQ(renderer_->spriteTextureCount(), 1u);  // the whole raster went
  const std::vector<Uint32> cut = shown();
  int worst = 0;
  for (size_t i = 0; i < whole.size(); ++i)
    for (int shift : {0, 8, 16, 24})
      worst = std::max(
          worst, std::abs(static_cast<int>((whole[i] >> shift) & 0xff) - static_cast<int>((cut[i] >> shift) & 0xff)));
  EXPECT_LE(worst, 3) << "the bar's visible columns changed";
}

TEST_F(PlannedSprites, aPictureHeldLargerIsMadeAtItsDrawnSizeAsOnePicture) {
  picture("bg/strip", {400, 200}, 1.6f);  // a 40 x 20 raster drawn 64 x 32
  frame();
  frame();
  frame();
  EXPECT_EQ(renderer_->spriteBytes(), 64 * 32 * 4);  // not the raster and a stretched copy
  EXPECT_EQ(renderer_->spriteTextureCount(), 1u);
}

TEST_F(PlannedSprites, aPulsingPictureKeepsItsOneRasterUntilItHasRestedAWhile) {
  engine::Node* button = picture("bg/strip", {400, 200}, 1.2f);
  frame();
  // A pulse from its first frame on, holding each size for two or three frames as a slow
  // tween does.
  const float pulse[] = {1.25f, 1.25f, 1.25f, 1.3f, 1.3f, 1.25f, 1.25f, 1.2f, 1.2f, 1.25f};
  for (float s : pulse) {
    button->setLocalScale(s);
    frame();
    EXPECT_EQ(renderer_->spriteBytes(), 40 * 20 * 4) << "made again at scale " << s;
  }
  for (int i = 0; i < 12; ++i) frame();
  EXPECT_EQ(renderer_->spriteBytes(), 50 * 25 * 4);  // at rest: made at its drawn size alone
  // Moving again: back to the one raster, the picture made for the rest let go.
  button->setLocalScale(1.3f);
  frame();
  EXPECT_EQ(renderer_->spriteBytes(), 40 * 20 * 4);
}

}  // namespace
