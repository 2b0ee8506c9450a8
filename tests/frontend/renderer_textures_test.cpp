// The textures a frame holds: when a screen's pictures would take the held art past two
// windows' worth, pictures of the screen left behind are freed before the new ones are made,
// nothing the frame draws is ever freed, and a label off the window gets no texture.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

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

}  // namespace
