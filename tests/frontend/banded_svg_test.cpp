// Full-window art made band by band on the art thread: the picture is SDL_image's own whole
// picture, a closing game stops it between two bands, and art that cannot be cut into bands
// is left to be made whole.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "frontends/sdl/BandedSvg.h"

using frontend::rasteriseSvgInBands;
using frontend::svgBand;
using frontend::svgFrame;

namespace {

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

SDL_Surface* whole(const std::string& svg, int w, int h) {
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  return s;
}

struct Difference {
  int largest = 0;
  double mean = 0;        ///< per channel, 0..255
  double shareOver8 = 0;  ///< of the channels that differ by more than 8
};

// How two pictures of one size and format differ, channel by channel.
Difference difference(const SDL_Surface* a, const SDL_Surface* b) {
  Difference d;
  long over = 0, total = 0;
  double sum = 0;
  for (int y = 0; y < a->h; ++y) {
    const auto* pa = static_cast<const Uint8*>(a->pixels) + static_cast<ptrdiff_t>(y) * a->pitch;
    const auto* pb = static_cast<const Uint8*>(b->pixels) + static_cast<ptrdiff_t>(y) * b->pitch;
    for (int x = 0; x < a->w * 4; ++x, ++total) {
      const int one = std::abs(pa[x] - pb[x]);
      d.largest = std::max(d.largest, one);
      sum += one;
      if (one > 8) ++over;
    }
  }
  d.mean = sum / static_cast<double>(total);
  d.shareOver8 = static_cast<double>(over) / static_cast<double>(total);
  return d;
}

const std::filesystem::path kBackgrounds = std::filesystem::path(TARNVALE_SOURCE_DIR) / "assets" / "bg";

}  // namespace

TEST(BandedArt, EveryBackgroundIsTheWholePictureBandByBand) {
  struct Case {
    const char* file;
    int w, h, bandRows;
  };
  const Case cases[] = {
      {"start.svg", 540, 960, 64},   {"table_0.svg", 540, 960, 64}, {"table_2.svg", 540, 960, 37},
      {"table_4.svg", 540, 960, 64}, {"cover.svg", 540, 960, 500},  {"start.svg", 1080, 1920, 64},
  };
  {
    // One band of the whole height is SDL_image's picture to the bit: the rewritten root
    // alone changes nothing.
    const std::string svg = readFile(kBackgrounds / "start.svg");
    const std::atomic<bool> stillOpen{false};
    SDL_Surface* expected = whole(svg, 540, 960);
    SDL_Surface* one = rasteriseSvgInBands(svg, 540, 960, stillOpen, 960);
    ASSERT_TRUE(expected && one);
    EXPECT_EQ(difference(one, expected).largest, 0);
    SDL_FreeSurface(expected);
    SDL_FreeSurface(one);
  }
  const std::atomic<bool> open{false};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(c.w) + "x" + std::to_string(c.h));
    const std::string svg = readFile(kBackgrounds / c.file);
    ASSERT_FALSE(svg.empty());
    SDL_Surface* expected = whole(svg, c.w, c.h);
    SDL_Surface* banded = rasteriseSvgInBands(svg, c.w, c.h, open, c.bandRows);
    ASSERT_TRUE(expected);
    ASSERT_TRUE(banded) << "the game's own backgrounds can all be made in bands";
    ASSERT_EQ(banded->w, expected->w);
    ASSERT_EQ(banded->h, expected->h);
    ASSERT_EQ(banded->format->format, expected->format->format);
    // The rasteriser steps each edge down the picture in fixed point, so the long edges of
    // the whole picture drift by a fraction of a pixel that a band, starting afresh, does
    // not: a few edge pixels differ, nothing else. A seam or a shifted band would not.
    const Difference d = difference(banded, expected);
    EXPECT_LT(d.mean, 0.1);
    EXPECT_LT(d.shareOver8, 0.005);
    SDL_FreeSurface(expected);
    SDL_FreeSurface(banded);
  }
}

TEST(BandedArt, AClosingGameGetsNoPictureAtAll) {
  const std::string svg = readFile(kBackgrounds / "start.svg");
  const std::atomic<bool> closing{true};
  EXPECT_EQ(rasteriseSvgInBands(svg, 540, 960, closing), nullptr);
}

TEST(BandedArt, ArtThatCannotBeCutIsLeftToBeMadeWhole) {
  const std::atomic<bool> open{false};
  const char* const refused[] = {
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="100%" height="100%" viewBox="0 0 720 1280"></svg>)",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="720" height="1280"></svg>)",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="720px" height="1280" viewBox="0 0 720 1280"></svg>)",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="720" height="1280" viewBox="0 0 0 1280"></svg>)",
      R"(<svg width="720" height="1280" viewBox="0 0 720 1280")",
      "not art at all",
  };
  for (const char* svg : refused) {
    EXPECT_FALSE(svgFrame(svg)) << svg;
    EXPECT_EQ(rasteriseSvgInBands(svg, 540, 960, open), nullptr) << svg;
  }
  // A size SDL_image would not make for this art (another shape) is made whole too.
  const std::string start = readFile(kBackgrounds / "start.svg");
  EXPECT_EQ(rasteriseSvgInBands(start, 600, 960, open), nullptr);
}

TEST(BandedArt, ABandIsTheSameDocumentWithItsRowsNarrowed) {
  const std::string svg =
      R"(<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg" viewBox="10 20 720 1280" width="360" )"
      R"(height="640"><rect width="5" height="6"/></svg>)";
  const auto frame = svgFrame(svg);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->width, 360);
  EXPECT_EQ(frame->viewY, 20);
  const auto band = svgBand(svg, *frame, 100, 50);
  ASSERT_TRUE(band);
  EXPECT_EQ(*band, R"(<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg" viewBox="10 220 720 100" )"
                   R"(width="360" height="50"><rect width="5" height="6"/></svg>)")
      << "only the root's height and viewBox change; the shapes' own sizes stay";
}
