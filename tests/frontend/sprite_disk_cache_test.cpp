// Sprites kept on disk and shipped with the game: the data folder's file comes first, the
// shipped one fills a miss, and a shipped file made from other SVG bytes or cut short is
// ignored (with a debug line) so the sprite is drawn again.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/resources/Resources.h"
#include "frontends/sdl/SpriteDiskCache.h"
#include "tests/support/LogCapture.h"

namespace fs = std::filesystem;
using frontend::SpriteDiskCache;

namespace {

constexpr int kW = 6, kH = 4;

class SpriteDiskCacheTest : public ::testing::Test {
 public:  // the cases of the table below spoil files through it
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("tarnvale-sprite-cache-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "assets");
    info_.path = "bg/hill";
    info_.file = root_ / "assets" / "hill.svg";
    writeSvg("<svg width='6' height='4'><rect fill='#3a6' width='6' height='4'/></svg>");
    cache_.setFolder(root_ / "data");
    cache_.setShippedFolder(root_ / "shipped");
    cache_.useWindowSize(540, 960);
  }
  void TearDown() override { fs::remove_all(root_); }

  void writeSvg(const std::string& text) { std::ofstream(info_.file, std::ios::binary | std::ios::trunc) << text; }

  SpriteDiskCache::Slot slot() const {
    const auto s = cache_.slot(info_, kW, kH);
    EXPECT_TRUE(s.has_value());
    return s.value_or(SpriteDiskCache::Slot{});
  }

  // Keeps a picture of one colour at `file` the way the game keeps a rasterised sprite.
  static void keep(SpriteDiskCache::Slot at, const fs::path& file, Uint8 red) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, red, 20, 30, 255));
    at.file = file;
    EXPECT_TRUE(SpriteDiskCache::write(at, s));
    SDL_FreeSurface(s);
  }

  // The red channel of what a reader of `at` gives, or -1 when it gives nothing.
  static int readRed(const SpriteDiskCache::Slot& at) {
    SpriteDiskCache::Reader reader(at);
    if (!reader.ok()) return -1;
    std::vector<Uint8> px(static_cast<size_t>(kW) * kH * 4);
    if (!reader.readRows(px.data(), kH)) return -1;
    EXPECT_TRUE(reader.opaque());
    return px[0];
  }

  fs::path root_;
  engine::SpriteInfo info_;
  SpriteDiskCache cache_;
};

TEST_F(SpriteDiskCacheTest, ShippedFileSitsInItsWindowSizeFolderAndFillsADataFolderMiss) {
  const auto s = slot();
  EXPECT_EQ(s.file.parent_path(), root_ / "data" / "540x960");
  EXPECT_EQ(s.shipped.parent_path(), root_ / "shipped" / "540x960");
  EXPECT_EQ(s.shipped.filename(), s.file.filename());

  EXPECT_EQ(readRed(s), -1) << "nothing kept and nothing shipped";
  keep(s, s.shipped, 200);
  EXPECT_EQ(readRed(s), 200);
  EXPECT_FALSE(fs::exists(s.file)) << "reading shipped art writes nothing into the data folder";
}

TEST_F(SpriteDiskCacheTest, DataFolderFileComesBeforeTheShippedOne) {
  const auto s = slot();
  keep(s, s.shipped, 200);
  keep(s, s.file, 90);
  EXPECT_EQ(readRed(s), 90);
  // A data-folder file cut short does not hide the shipped picture.
  fs::resize_file(s.file, 40);
  EXPECT_EQ(readRed(s), 200);
}

TEST_F(SpriteDiskCacheTest, ShippedFileOfOtherSvgBytesOrCutShortIsIgnoredWithADebugLine) {
  struct Case {
    const char* name;
    void (*spoil)(SpriteDiskCacheTest&, const SpriteDiskCache::Slot&);
  };
  const Case cases[] = {
      // Same length, one colour changed, modification time put back: only the bytes tell.
      {"svg edited",
       [](SpriteDiskCacheTest& t, const SpriteDiskCache::Slot&) {
         const auto when = fs::last_write_time(t.info_.file);
         t.writeSvg("<svg width='6' height='4'><rect fill='#a63' width='6' height='4'/></svg>");
         fs::last_write_time(t.info_.file, when);
       }},
      {"torn", [](SpriteDiskCacheTest&, const SpriteDiskCache::Slot& s) { fs::resize_file(s.shipped, 50); }},
      {"one byte short",
       [](SpriteDiskCacheTest&, const SpriteDiskCache::Slot& s) {
         fs::resize_file(s.shipped, fs::file_size(s.shipped) - 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeSvg("<svg width='6' height='4'><rect fill='#3a6' width='6' height='4'/></svg>");
    const auto made = slot();
    keep(made, made.shipped, 200);
    ASSERT_EQ(readRed(made), 200);
    c.spoil(*this, made);
    test::LogCapture log;
    EXPECT_EQ(readRed(slot()), -1);
    EXPECT_EQ(log.countWith("is stale or torn"), 1);
  }
}

TEST_F(SpriteDiskCacheTest, MissingShippedFileIsQuietAndNoShippedFolderMeansNoShippedSlot) {
  {
    test::LogCapture log;
    EXPECT_EQ(readRed(slot()), -1);
    EXPECT_EQ(log.countWith("sprite cache"), 0);
  }
  cache_.setShippedFolder({});
  EXPECT_TRUE(slot().shipped.empty());
}

}  // namespace
