// Text assets, JSON documents, sprite sizes and sounds by resource path; missing and broken
// files are reported once, by name.
#include <gtest/gtest.h>

#include "AssetDir.h"
#include "engine/resources/Resources.h"
#include "support/LogCapture.h"

using namespace engine;

// Each test writes a small assets folder, opens a Resources on it and looks things up by path
// without naming the extension. A lookup that fails gives an empty or null result rather than
// throwing, and a log capture counts how often it was reported. Repeated lookups show that both
// finds and failures are remembered.
TEST(Resources, TextAssetsResolveByPathWithOrWithoutExtension) {
  test::AssetDir assets;
  assets.write("Maps/map37.json", "{\"a\":1}");
  assets.write("Maps/map37.txt", "not this one");
  assets.write("taskConfig.txt", "tasks");
  assets.write("data/lv_da_1_20", "bare");
  Resources res(assets.path());
  EXPECT_EQ(res.text("Maps/map37").value(), "{\"a\":1}");  // .json first
  EXPECT_EQ(res.text("taskConfig").value(), "tasks");
  EXPECT_EQ(res.text("data/lv_da_1_20").value(), "bare");
  EXPECT_TRUE(res.hasText("taskConfig"));
  EXPECT_EQ((*res.json("Maps/map37"))["a"], 1);

  // The document was already parsed just above, so putting new text must also replace the parsed
  // copy, or the next call would still see 1.
  res.putText("Maps/map37", "{\"a\":2}");  // generated content answers before the files
  EXPECT_EQ((*res.json("Maps/map37"))["a"], 2);
}

TEST(Resources, AMissingResourceIsLoggedOnceByName) {
  test::AssetDir assets;
  Resources res(assets.path());
  // The capture has to be in place before the first lookup, because later ones of the same path
  // stay silent.
  test::LogCapture log{engine::LogLevel::Info};
  EXPECT_FALSE(res.text("Maps/map9999"));
  EXPECT_FALSE(res.text("Maps/map9999"));
  // Asking for JSON under a name already reported as missing text adds no second line.
  EXPECT_EQ(res.json("Maps/map9999"), nullptr);
  EXPECT_EQ(res.sprite("card/hei_14"), nullptr);
  EXPECT_EQ(res.sprite("card/hei_14"), nullptr);
  EXPECT_EQ(res.sound("Audios/nothing"), nullptr);
  EXPECT_EQ(res.sound("Audios/nothing"), nullptr);
  EXPECT_EQ(log.countWith({"Maps/map9999"}), 1);
  EXPECT_EQ(log.countWith({"card/hei_14"}), 1);
  EXPECT_EQ(log.countWith({"Audios/nothing"}), 1);
  // Seven failed lookups over three names leave three lines.
  EXPECT_EQ(log.lines.size(), 3u);
  EXPECT_FALSE(res.exists("Maps/map9999"));
}

TEST(Resources, PathsCannotLeaveTheAssetsFolder) {
  test::AssetDir assets;
  assets.write("inside/secret.txt", "hidden");
  // The root lies one level below secret.txt, so "../secret" would reach a real file. The refusal
  // is therefore not just a failed search.
  Resources res(assets.path() / "inside" / "assets");
  test::LogCapture log{engine::LogLevel::Info};
  EXPECT_FALSE(res.text("../secret"));
  // An absolute path needs its own check, because joining one to a folder with std::filesystem
  // discards the folder.
  EXPECT_FALSE(res.text("/etc/hostname"));
  EXPECT_FALSE(res.hasText("../secret"));
  EXPECT_EQ(log.countWith({"rejected", "../secret"}), 1);
}

TEST(Resources, MalformedJsonNamesTheFileAndTheProblem) {
  test::AssetDir assets;
  assets.write("Prefabs/broken.json", "{\"name\": \"x\",, }");
  Resources res(assets.path());
  test::LogCapture log{engine::LogLevel::Info};
  EXPECT_EQ(res.json("Prefabs/broken"), nullptr);
  // The failed parse is remembered: the second call gives null again without a new log line.
  EXPECT_EQ(res.json("Prefabs/broken"), nullptr);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.countWith({"Prefabs/broken.json", "parse error"}), 1) << log.lines[0];
  EXPECT_TRUE(res.text("Prefabs/broken"));  // the text itself is still there
}

TEST(Resources, SpritesDeclareTheirSizeInTheFileHeader) {
  test::AssetDir assets;
  // The svg tag comes after a declaration and a comment, stroke-width must not be taken for width,
  // and the px unit is dropped.
  assets.write("card/hei_12.svg",
               "<?xml version=\"1.0\"?>\n<!-- card -->\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
               "stroke-width=\"3\" width=\"100\" height=\"140px\"><rect/></svg>");
  assets.write("ui/bar.svg", "<svg viewBox=\"0 0 300 24\" width=\"100%\"></svg>");
  assets.write("ui/bad.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>");
  // The length is given because the data contains zero bytes; without it the string would end at
  // the first one.
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x02\xd0\0\0\x05\x00\x08\x06\0\0\0", 29);
  assets.write("bg/main.png", png);
  assets.write("bg/fake.png", "GIF89a not a png at all....");
  Resources res(assets.path());
  test::LogCapture log{engine::LogLevel::Info};

  const SpriteInfo* card = res.sprite("card/hei_12");
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->size, (Vec2{100, 140}));
  EXPECT_EQ(card->format, SpriteInfo::Format::Svg);
  EXPECT_EQ(card->file, assets.path() / "card/hei_12.svg");
  // The same pointer comes back, so callers asking twice share one entry.
  EXPECT_EQ(res.sprite("card/hei_12"), card);  // cached
  ASSERT_NE(res.sprite("ui/bar"), nullptr);
  EXPECT_EQ(res.sprite("ui/bar")->size, (Vec2{300, 24}));  // % width: the viewBox decides
  ASSERT_NE(res.sprite("bg/main"), nullptr);
  EXPECT_EQ(res.sprite("bg/main")->size, (Vec2{720, 1280}));
  EXPECT_EQ(res.sprite("bg/main")->format, SpriteInfo::Format::Png);

  EXPECT_EQ(res.sprite("ui/bad"), nullptr);
  // The extension alone is not enough: the content must begin with the PNG signature.
  EXPECT_EQ(res.sprite("bg/fake"), nullptr);
  EXPECT_EQ(log.countWith({"ui/bad.svg", "viewBox"}), 1);
  EXPECT_EQ(log.countWith({"bg/fake.png", "signature"}), 1);
}

TEST(Resources, SoundsComeFromTheRegistryOrFromFiles) {
  test::AssetDir assets;
  assets.write("Audios/flip.wav", "RIFF....");
  Resources res(assets.path());
  auto clip = std::make_shared<SoundClip>();
  clip->path = "Audios/button";
  clip->samples.assign(4410, 0.5f);
  res.registerSound("Audios/button", clip);
  EXPECT_EQ(res.sound("Audios/button"), clip);
  // 4410 samples in 0.1 s work out at 44,100 samples a second.
  EXPECT_NEAR(res.sound("Audios/button")->duration(), 0.1f, 1e-6f);
  const auto file = res.sound("Audios/flip");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->file, assets.path() / "Audios/flip.wav");
  // A sound from a file carries only its path; the samples are not loaded by the lookup, which is
  // why the stub content is enough here.
  EXPECT_TRUE(file->samples.empty());
  EXPECT_TRUE(res.hasSound("Audios/button"));
  EXPECT_TRUE(res.exists("Audios/flip"));
}
