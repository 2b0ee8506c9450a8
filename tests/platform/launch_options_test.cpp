// The game binary's flags: values, defaults, and the mistakes that must be refused
// rather than guessed at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/LaunchOptions.h"

using engine::LaunchOptions;
using engine::parseLaunchOptions;

namespace {

// Runs argument lists through the flag parser by one helper, which supplies a fixed default asset
// folder and hands the error text out when the caller wants it. The first tests check parsed
// values, then refusals with the flag or reason their message must contain, then the flags for
// measured runs. The last two cover the renderer: the flag itself, and the choice between GPU and
// software, which is made once from what the machine offers and again from the names reported by
// the renderer.
std::optional<LaunchOptions> parse(std::vector<std::string> args, std::string* errorOut = nullptr) {
  std::string error;
  auto o = parseLaunchOptions(args, "/src/assets", error);
  if (errorOut) *errorOut = error;
  return o;
}

TEST(LaunchOptions, DefaultsAndEveryFlag) {
  const auto d = parse({});
  ASSERT_TRUE(d);
  EXPECT_EQ(d->width, 540);
  EXPECT_EQ(d->height, 960);
  // This is the folder the helper passes as second argument, so without --assets the caller's
  // default comes through unchanged.
  EXPECT_EQ(d->assets, "/src/assets");
  EXPECT_FALSE(d->seed);
  EXPECT_FALSE(d->level);
  EXPECT_FALSE(d->headless);
  EXPECT_FALSE(d->demo);
  EXPECT_FALSE(d->shippedArt);

  // The seed is 2^64 - 1, the largest unsigned 64-bit value. Parsing it through a signed type or a
  // double would lose it.
  const auto o =
      parse({"--size", "720x1280", "--data-dir", "/tmp/d", "--assets", "/a", "--seed", "18446744073709551615",
             "--level", "37", "--verbose", "--screenshot", "out.png", "--after", "1.5", "--write-sounds", "snd"});
  ASSERT_TRUE(o);
  EXPECT_EQ(o->width, 720);
  EXPECT_EQ(o->height, 1280);
  EXPECT_EQ(o->dataDir.value(), "/tmp/d");
  EXPECT_EQ(o->assets, "/a");
  EXPECT_EQ(o->seed.value(), 18446744073709551615ULL);
  EXPECT_EQ(o->level.value(), 37);
  EXPECT_TRUE(o->verbose);
  EXPECT_EQ(o->screenshot.value(), "out.png");
  EXPECT_FLOAT_EQ(o->after, 1.5f);
  EXPECT_EQ(o->writeSounds.value(), "snd");

  const auto h = parse({"--headless", "--script", "s.txt", "--dump", "--demo", "--shipped-art", ""});
  ASSERT_TRUE(h);
  // An empty value counts as given: the optional holds an empty path here, while without the flag
  // it holds nothing, and the two must stay distinct.
  EXPECT_EQ(h->shippedArt.value(), "") << "an empty folder: no shipped art at all";
  EXPECT_TRUE(h->headless);
  EXPECT_EQ(h->script.value(), "s.txt");
  EXPECT_TRUE(h->dump);
  EXPECT_TRUE(h->demo);

  // A script with the renderer: its shots and the final frame become pictures.
  const auto s = parse({"--screenshot", "end.png", "--script", "shots.txt"});
  ASSERT_TRUE(s);
  EXPECT_EQ(s->script.value(), "shots.txt");
  EXPECT_FALSE(s->headless);
}

// The cases fall into three groups: values that do not parse or have text left over, such as
// 12abc; values out of range, such as level 0; and flags that are fine alone but lack a partner or
// clash with another. Where a partner is missing, the message has to name it, so --after 2 without
// a picture must mention --screenshot.
TEST(LaunchOptions, RefusesWhatItCannotUse) {
  struct Case {
    std::vector<std::string> args;
    // A fragment looked for anywhere in the error, so the wording around it can change freely.
    const char* mentions;
  };
  const Case cases[] = {
      {{"--size", "540"}, "--size"},
      {{"--size", "0x960"}, "--size"},
      {{"--size", "540x960x3"}, "--size"},
      {{"--size"}, "needs a value"},
      {{"--seed", "-3"}, "--seed"},
      {{"--seed", "12abc"}, "--seed"},
      {{"--level", "0"}, "--level"},
      {{"--level", "99999999999"}, "--level"},
      {{"--after", "-1"}, "--after"},
      {{"--after", "nan"}, "--after"},
      {{"--after", "2"}, "--screenshot"},
      {{"--headless", "--after", "2"}, "--screenshot"},
      {{"--screenshot"}, "needs a value"},
      {{"--script", "s.txt"}, "--headless"},
      {{"--dump"}, "--headless"},
      {{"--headless", "--screenshot", "x.png"}, "--screenshot"},
      {{"--fullscreen"}, "unknown flag"},
      {{"--demo", "--level", "3"}, "--demo"},
      {{"--quit-after", "0"}, "--quit-after"},
      {{"--quit-after", "inf"}, "--quit-after"},
      {{"--press", ""}, "--press"},
      {{"--exit-in-scene"}, "needs a value"},
      {{"--headless", "--frame-stats", "f.json"}, "--headless"},
      {{"--screenshot", "x.png", "--exit-after-first-frame"}, "--screenshot"},
      {{"--write-sounds", "d", "--press", "a"}, "--write-sounds"},
  };
  for (const Case& c : cases) {
    std::string error;
    // The first argument labels a failure, so each case needs at least one argument.
    EXPECT_FALSE(parse(c.args, &error)) << c.args.front();
    EXPECT_NE(error.find(c.mentions), std::string::npos) << c.args.front() << ": " << error;
  }
}

TEST(LaunchOptions, MeasurementFlagsOfTheWindow) {
  const auto d = parse({});
  ASSERT_TRUE(d);
  EXPECT_FALSE(d->measuring());

  // --press may be repeated, and its values are collected in the order given. Both forms, a path
  // and one starting with @, are kept here as plain text.
  const auto o = parse({"--frame-stats", "/tmp/f.json", "--exit-after-first-frame", "--exit-in-scene", "GameScene",
                        "--quit-after", "12.5", "--press", "Canvas/StartScene/playBtn", "--press", "@-215,-470"});
  ASSERT_TRUE(o);
  EXPECT_TRUE(o->measuring());
  EXPECT_EQ(o->frameStats.value(), "/tmp/f.json");
  EXPECT_TRUE(o->exitAfterFirstFrame);
  EXPECT_EQ(o->exitInScene.value(), "GameScene");
  EXPECT_DOUBLE_EQ(o->quitAfter.value(), 12.5);
  EXPECT_EQ(o->presses, (std::vector<std::string>{"Canvas/StartScene/playBtn", "@-215,-470"}));

  // Each one alone makes a measured run; the usage names them all.
  EXPECT_TRUE(parse({"--exit-after-first-frame"})->measuring());
  EXPECT_TRUE(parse({"--press", "x"})->measuring());
  for (const char* flag : {"--frame-stats", "--exit-after-first-frame", "--exit-in-scene", "--quit-after", "--press"})
    EXPECT_NE(engine::launchUsage().find(flag), std::string::npos) << flag;
}

}  // namespace

TEST(LaunchOptions, RendererFlagTakesThePathsAndRefusesOthers) {
  // Without the flag the optional stays empty, which differs from an explicit auto, so code
  // further on can tell that nothing was asked for.
  const auto none = parse({});
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->renderer);  // the setting, then the machine, decide
  for (const auto& [text, path] :
       std::vector<std::pair<std::string, engine::RenderPath>>{{"gpu", engine::RenderPath::Gpu},
                                                               {"software", engine::RenderPath::Software},
                                                               {"auto", engine::RenderPath::Auto}}) {
    const auto o = parse({"--renderer", text});
    ASSERT_TRUE(o) << text;
    // Comparing an optional with a plain value is false when the optional is empty, so this also
    // checks that the flag was stored.
    EXPECT_EQ(o->renderer, path) << text;
  }
  std::string error;
  EXPECT_FALSE(parse({"--renderer", "opengl"}, &error));
  // The whole message is compared here, including the quoted value, so a new path or a change of
  // wording has to be made in this line too.
  EXPECT_EQ(error, "--renderer wants gpu, software or auto, not \"opengl\"");
  EXPECT_FALSE(parse({"--renderer"}, &error));
}

TEST(RenderChoice, ACpuRasteriserBehindOpenGlIsNotAcceleration) {
  using engine::RenderPath;
  // Each row feeds two separate questions. The first uses the request, the GPU device and the
  // forced-software note, and the second uses the request and the two reported names. The answers
  // do not exclude each other: an explicit Software request gives true for both, while an explicit
  // Gpu request gives false for both, even with llvmpipe reported.
  struct Case {
    RenderPath asked;
    bool gpuDevice, glForcedSoftware;
    const char *rendererName, *glRenderer;
    bool softwareAtStart, softwareAfterProbe;
  };
  // The word Mesa alone must not decide: the Intel row starts with it and stays on the GPU, while
  // llvmpipe and softpipe lead to software under Auto.
  const std::vector<Case> cases{
      // No GPU at all: straight to software, OpenGL never loaded.
      {RenderPath::Auto, false, false, "", "", true, false},
      // A GPU device, but OpenGL turns out to be Mesa on the CPU.
      {RenderPath::Auto, true, false, "opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", false, true},
      {RenderPath::Auto, true, false, "opengles2", "softpipe", false, true},
      {RenderPath::Auto, true, false, "opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false, false},
      {RenderPath::Auto, true, true, "", "", true, false},
      // Forced either way, whatever the machine has.
      {RenderPath::Gpu, false, true, "opengl", "llvmpipe", false, false},
      {RenderPath::Software, true, false, "opengl", "AMD Radeon RX 580", true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::softwareFromTheStart(c.asked, c.gpuDevice, c.glForcedSoftware), c.softwareAtStart)
        << engine::renderPathName(c.asked) << " " << c.glRenderer;
    EXPECT_EQ(engine::softwareAfterProbe(c.asked, c.rendererName, c.glRenderer), c.softwareAfterProbe)
        << engine::renderPathName(c.asked) << " " << c.glRenderer;
  }
  // Further renderer names outside the table: two that draw on the CPU, and a hardware one that
  // must not match.
  EXPECT_TRUE(engine::isCpuRasteriser("Software Rasterizer"));
  EXPECT_TRUE(engine::isCpuRasteriser("Google SwiftShader"));
  EXPECT_FALSE(engine::isCpuRasteriser("NVIDIA GeForce RTX 3060/PCIe/SSE2"));
}
