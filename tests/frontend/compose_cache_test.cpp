// The folder the game lends X11 for its parsed compose table: made and named when the player
// has chosen none, and the player's own choice left as it is.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "frontends/sdl/ComposeCache.h"

namespace {

namespace fs = std::filesystem;

// Keeps the test process's XCOMPOSECACHE as it found it.
class ComposeCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    if (const char* v = std::getenv("XCOMPOSECACHE")) before_ = v;
    ::unsetenv("XCOMPOSECACHE");
    root_ = fs::temp_directory_path() / ("compose-cache-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override {
    if (before_) ::setenv("XCOMPOSECACHE", before_->c_str(), 1);
    else ::unsetenv("XCOMPOSECACHE");
    fs::remove_all(root_);
  }
  static std::string current() {
    const char* v = std::getenv("XCOMPOSECACHE");
    return v ? v : "";
  }
  fs::path root_;
  std::optional<std::string> before_;
};

TEST_F(ComposeCacheTest, LendsTheGamesFolderMadeIfMissing) {
  const fs::path folder = root_ / "cache" / "x11-compose";
  EXPECT_TRUE(frontend::lendComposeCache(folder));
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(current(), folder.string());
}

TEST_F(ComposeCacheTest, ThePlayersOwnChoiceStays) {
  ::setenv("XCOMPOSECACHE", "/home/player/.compose-cache", 1);
  EXPECT_TRUE(frontend::lendComposeCache(root_ / "x11-compose"));
  EXPECT_EQ(current(), "/home/player/.compose-cache");
  EXPECT_FALSE(fs::exists(root_ / "x11-compose"));
}

TEST_F(ComposeCacheTest, AFolderThatCannotBeMadeLendsNothing) {
  // A file where the folder would go: X11 keeps parsing the table, nothing is pointed at it.
  std::ofstream(root_ / "cache") << "not a folder";
  EXPECT_FALSE(frontend::lendComposeCache(root_ / "cache" / "x11-compose"));
  EXPECT_EQ(current(), "");
}

}  // namespace
