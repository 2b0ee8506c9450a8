// The sticker album's data side: the chance table at its edges, the fresh album file, what a
// pack credits, the shares of many seeded draws against the table, and album files that
// cannot be used (set aside, a fresh album in their place) or come from another writer.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/album/PasterManager.h"
#include "game/records/RecordsConfig.h"
#include "records/ByteBuilder.h"
#include "support/GameHarness.h"
#include "support/TempDir.h"

using namespace tarnvale;
namespace fs = std::filesystem;

namespace {

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

class Album : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    recordsOnDisk();
  }
  fs::path file() { return dataDir() / kPasterDataFile; }
  PasterAlbum onDisk() {
    auto loaded = loadPasterAlbum(file());
    EXPECT_EQ(loaded.state, records::FileState::Loaded) << loaded.problem;
    return loaded.record.value_or(PasterAlbum{});
  }
  std::vector<fs::path> setAside() {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dataDir()))
      if (e.path().filename().string().starts_with(std::string(kPasterDataFile) + ".unreadable-"))
        out.push_back(e.path());
    return out;
  }
  void writeBytes(const std::vector<uint8_t>& bytes) {
    std::ofstream out(file(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
};

TEST(ChanceTable, ThresholdsPickTheFirstColumnAboveTheDraw) {
  struct Case {
    int pack;
    double r;
    int column;
  };
  const Case cases[] = {
      {0, 0.0, 0},
      {0, 68.9999, 0},
      {0, 69.0, 1},
      {0, 93.9999, 1},
      {0, 94.0, 2},
      {0, 98.9999, 2},
      {0, 99.0, 3},
      {0, 99.9999, 3},
      {1, 54.9999, 0},
      {1, 55.0, 1},
      {2, 88.5, 2},
      {2, 99.0, 4},
      {3, 94.9999, 3},
      {3, 95.0, 4},
      {4, 9.9999, 0},
      {4, 10.0, 1},
      {4, 84.9999, 3},
      {4, 85.0, 4},
      {4, 99.9999, 4},
      // r = 100 exactly finds no threshold above it: every level draws rarity 1.
      {0, 100.0, 0},
      {1, 100.0, 0},
      {2, 100.0, 0},
      {3, 100.0, 0},
      {4, 100.0, 0},
      // no such pack
      {5, 10.0, -1},
      {-1, 10.0, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PasterManager::rarityColumn(c.pack, c.r), c.column) << "pack " << c.pack << ", r " << c.r;
  // A level-0 pack never draws rarity 5, whatever r is.
  for (double r = 0; r <= 100.0; r += 0.001) ASSERT_NE(PasterManager::rarityColumn(0, r), 4) << r;
  EXPECT_EQ((std::vector<int>{PasterManager::packSize(0), PasterManager::packSize(1), PasterManager::packSize(2),
                              PasterManager::packSize(3), PasterManager::packSize(4), PasterManager::packSize(5)}),
            (std::vector<int>{3, 5, 7, 9, 11, 0}));
}

TEST_F(Album, FirstLoadWritesAFreshAlbumWithTheTableRaritiesAndPools) {
  ASSERT_FALSE(fs::exists(file()));
  PasterManager::LoadPasterList();
  ASSERT_TRUE(fs::exists(file())) << "a fresh album is saved at once";
  const PasterAlbum saved = onDisk();
  for (int k = 0; k < kAlbumPages; ++k)
    for (int p = 0; p < kStickersPerPage; ++p) {
      const Paster& s = saved[static_cast<size_t>(k)][static_cast<size_t>(p)];
      EXPECT_EQ(s, (Paster{k + 1, p, kFreshAlbumRarity[static_cast<size_t>(k)][static_cast<size_t>(p)], 0}));
    }
  std::vector<size_t> sizes;
  for (const auto& pool : PasterManager::pasterPool) sizes.push_back(pool.size());
  EXPECT_EQ(sizes, (std::vector<size_t>{17, 14, 12, 10, 7}));
  // Pools hold the album's own stickers, in album order.
  EXPECT_EQ(PasterManager::pasterPool[4].front(), &PasterManager::at(35));
  EXPECT_EQ(PasterManager::pasterPool[0][6], &PasterManager::at(12));
  for (const auto& pool : PasterManager::pasterPool)
    for (size_t i = 1; i < pool.size(); ++i)
      EXPECT_LT(PasterManager::albumIndex(*pool[i - 1]), PasterManager::albumIndex(*pool[i]));
}

TEST_F(Album, APackCreditsEachDrawSavesAndMarksARepeatedNewStickerOnce) {
  PasterManager::LoadPasterList();
  EXPECT_EQ(PasterManager::GetPasterByPackageLv(5), nullptr);
  // Find a seeded level-4 pack that draws one uncollected sticker twice.
  bool seen = false;
  for (uint64_t seed = 1; seed < 200 && !seen; ++seed) {
    PasterManager::resetForTests();
    fs::remove(file());
    PasterManager::LoadPasterList();
    engine::Random rng(seed);
    const auto drawn = PasterManager::openPack(4, rng);
    ASSERT_EQ(drawn.size(), 11u);
    std::vector<int> copies(60, 0);
    for (const auto& d : drawn) copies[static_cast<size_t>(PasterManager::albumIndex(*d.paster))] += 1;
    for (int i = 0; i < 60; ++i) {
      EXPECT_EQ(PasterManager::at(i).num, copies[static_cast<size_t>(i)]);
      const auto listed = std::count(PasterManager::pasterNew.begin(), PasterManager::pasterNew.end(), i);
      EXPECT_EQ(listed, copies[static_cast<size_t>(i)] > 0 ? 1 : 0) << "sticker " << i << ", seed " << seed;
      if (copies[static_cast<size_t>(i)] == 2) seen = true;
    }
    // Only the first card of a sticker is new.
    int newCards = 0;
    for (const auto& d : drawn) newCards += d.isNew;
    EXPECT_EQ(newCards, static_cast<int>(PasterManager::pasterNew.size()));
    EXPECT_EQ(onDisk(), *PasterManager::pasters) << "the pack is saved";
  }
  EXPECT_TRUE(seen) << "no seed drew a sticker twice in one pack";
}

TEST_F(Album, ClearingANewSeasonEmptiesAndSavesButKeepsTheNewList) {
  PasterManager::LoadPasterList();
  engine::Random rng(9);
  PasterManager::openPack(3, rng);
  const auto newList = PasterManager::pasterNew;
  ASSERT_FALSE(newList.empty());
  PasterManager::ClearPasterList();
  for (const auto& page : onDisk())
    for (const Paster& p : page) EXPECT_EQ(p.num, 0);
  EXPECT_EQ(PasterManager::pasterNew, newList);
}

// Each pack level's rarity shares over many seeded draws against the table. A share p over
// N draws is binomial with standard deviation sqrt(N p (1 - p)); a count further than five
// of those from N p happens by chance about once in 1.7 million, so a failure here means
// the draw does not follow the table, not bad luck. A rarity with share 0 must never come.
class ChanceShares : public test::GameTest {};

TEST_F(ChanceShares, SeededDrawsFollowTheTableWithinFiveSigma) {
  PasterManager::LoadPasterList();  // no data folder: in memory
  constexpr int kDraws = 200'000;
  for (int pack = 0; pack < PasterManager::kPackLevels; ++pack) {
    engine::Random rng(1000 + static_cast<uint64_t>(pack));
    std::array<int, 5> counts{};
    std::vector<int> perSticker(60, 0);
    for (int i = 0; i < kDraws; ++i) {
      const Paster* p = PasterManager::GetPasterByPackageLv(pack, rng);
      ASSERT_NE(p, nullptr);
      counts[static_cast<size_t>(p->level - 1)] += 1;
      perSticker[static_cast<size_t>(PasterManager::albumIndex(*p))] += 1;
    }
    const auto& row = PasterManager::chances[static_cast<size_t>(pack)];
    for (int c = 0; c < 5; ++c) {
      const double share = (row[static_cast<size_t>(c)] - (c == 0 ? 0 : row[static_cast<size_t>(c - 1)])) / 100.0;
      const double expected = kDraws * share;
      const double sigma = std::sqrt(kDraws * share * (1 - share));
      if (share == 0) {
        EXPECT_EQ(counts[static_cast<size_t>(c)], 0) << "pack " << pack << " drew rarity " << c + 1;
        continue;
      }
      EXPECT_NEAR(counts[static_cast<size_t>(c)], expected, 5 * sigma) << "pack " << pack << ", rarity " << c + 1;
      // Within a rarity every sticker is as likely: share / pool size each.
      const auto& pool = PasterManager::pasterPool[static_cast<size_t>(c)];
      const double each = share / static_cast<double>(pool.size());
      for (const Paster* s : pool)
        EXPECT_NEAR(perSticker[static_cast<size_t>(PasterManager::albumIndex(*s))], kDraws * each,
                    5 * std::sqrt(kDraws * each * (1 - each)))
            << "pack " << pack << ", sticker " << PasterManager::albumIndex(*s);
    }
  }
}

TEST_F(Album, AnAlbumFileThatCannotBeUsedIsKeptAsideAndTheAlbumStartsFresh) {
  auto withSticker = [](int index, Paster p) {
    PasterAlbum a = makeFreshAlbum();
    a[static_cast<size_t>(index / 12)][static_cast<size_t>(index % 12)] = p;
    return encodePasterAlbum(a);
  };
  test::ByteBuilder fourPages;  // a grid of 4 x 12 with null slots
  fourPages.header(1).library(2, "Tarnvale, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
  fourPages.u8(7).i32(1).u8(2).i32(2).i32(4).i32(12).u8(4).str("Paster").i32(2);
  fourPages.u8(14).i32(48).end();
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* problem;
  };
  const Case cases[] = {
      {"a grid of four pages", fourPages.bytes, "the album is not 5 x 12"},
      {"a sticker in another's place", withSticker(0, {3, 4, 1, 2}),
       "album slot 0 holds the sticker of page 3, place 4"},
      {"no graph at all", {1, 2, 3}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PasterManager::resetForTests();
    for (const auto& p : setAside()) fs::remove(p);
    log.clear();
    writeBytes(c.bytes);
    PasterManager::LoadPasterList();
    for (int i = 0; i < 60; ++i) EXPECT_EQ(PasterManager::at(i).num, 0);
    const auto kept = setAside();
    ASSERT_EQ(kept.size(), 1u) << "the player's file is kept, not overwritten";
    std::ifstream in(kept[0], std::ios::binary);
    EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), c.bytes);
    EXPECT_EQ(onDisk(), makeFreshAlbum()) << "a fresh album is saved in its place";
    EXPECT_TRUE(log.has(std::string("album: ") + file().string() + " could not be used")) << joined(log.lines);
    if (*c.problem) {
      EXPECT_TRUE(log.has(c.problem)) << joined(log.lines);
    }
  }
}

// Numbers out of range are brought to the nearest good value on load, one log line each,
// and the rest of the album stays: the player keeps every sticker the file still tells of.
TEST_F(Album, CountsAndRaritiesOutOfRangeComeBackInRangeAndTheRestOfTheAlbumStays) {
  PasterAlbum a = makeFreshAlbum();
  a[0][7].num = -1;
  a[4][11].num = 2'000'000'000;
  a[1][8].level = 7;
  a[2][3].num = 4;
  writeBytes(encodePasterAlbum(a));
  PasterManager::LoadPasterList();
  EXPECT_EQ(PasterManager::at(7).num, 0);
  EXPECT_EQ(PasterManager::at(59).num, kMaxPasterCopies);
  EXPECT_EQ(PasterManager::at(20).level, 5);
  EXPECT_EQ(PasterManager::at(2 * 12 + 3).num, 4) << "the stickers the player holds are kept";
  EXPECT_TRUE(setAside().empty());
  EXPECT_EQ(log.countWith("out of range"), 3) << joined(log.lines);
}

TEST_F(Album, AnAlbumWrittenByTheOtherRuntimeLoadsWithItsOwnRarities) {
  // The shape the other runtime writes: its own library name, members in another order,
  // and a run of null slots.
  test::ByteBuilder b;
  b.header(1).library(5, "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
  b.u8(7).i32(1).u8(2).i32(2).i32(5).i32(12).u8(4).str("Paster").i32(5);
  b.u8(9).i32(3).u8(9).i32(4).u8(14).i32(58);
  b.u8(5).i32(3).str("Paster").i32(4).str("num").str("level").str("id").str("kind");
  b.u8s({0, 0, 0, 0}).u8s({8, 8, 8, 8}).i32(5);
  b.i32(7).i32(2).i32(0).i32(1);
  b.u8(1).i32(4).i32(3).i32(1).i32(1).i32(1).i32(1);
  b.end();
  writeBytes(b.bytes);
  PasterManager::LoadPasterList();
  EXPECT_TRUE(setAside().empty());
  EXPECT_EQ(PasterManager::at(0), (Paster{1, 0, 2, 7}));
  EXPECT_EQ(PasterManager::at(1), (Paster{1, 1, 1, 1}));
  // The file's rarity puts sticker 0 in the pool of rarity 2.
  EXPECT_EQ(PasterManager::pasterPool[1].front(), &PasterManager::at(0));
  EXPECT_EQ(PasterManager::pasterPool[0].size(), 16u);
}

}  // namespace
