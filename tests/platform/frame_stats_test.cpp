// The timeline a measured run writes: the launch tool reads its columns by name and its
// events by kind, so what goes in must come out where the tool looks for it.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/platform/FrameStats.h"
#include "support/TempDir.h"

namespace {

// Builds a small timeline in memory, writes it once to a JSON file in a temporary folder and
// parses that file back, so the checks see only what reached the disk. Events are checked by
// position and kind, while frame values are found by looking up the column's name first and then
// reading that index in the row. A second test asks for the false return when the target cannot be
// created.
TEST(FrameStats, WritesEventsAndFramesTheLaunchToolCanRead) {
  engine::FrameStats stats;
  stats.setMainStart(100);
  stats.setInfo("renderer", "gl");
  stats.setInfo("renderer", "software");  // the later note wins
  stats.scene(200, "StartScene");
  stats.press(300, "Canvas/StartScene/playBtn");
  engine::FrameStats::Frame f;
  f.at = 250;
  f.steps = 2;
  f.prepared = true;
  f.drew = true;
  f.shownAt = 260;
  f.updateCpu = 11;
  f.prepareCpu = 12;
  f.drawCpu = 13;
  f.presentCpu = 14;
  f.processCpu = 99;
  stats.frame(f);
  // Only the time is set here, so the second row shows that members left at their defaults are
  // still written out, with drew and steps as 0.
  stats.frame({.at = 270});

  test::TempDir dir;
  const auto file = dir.path() / "stats.json";
  ASSERT_TRUE(stats.write(file));
  std::ifstream in(file);
  const nlohmann::json j = nlohmann::json::parse(in);

  EXPECT_EQ(j["main_ns"], 100);
  EXPECT_EQ(j["info"]["renderer"], "software");
  ASSERT_EQ(j["events"].size(), 2u);
  EXPECT_EQ(j["events"][0], (nlohmann::json{{"at", 200}, {"what", "scene"}, {"name", "StartScene"}}));
  EXPECT_EQ(j["events"][1]["what"], "press");
  EXPECT_EQ(j["events"][1]["name"], "Canvas/StartScene/playBtn");

  const auto& cols = j["frame_columns"];
  ASSERT_EQ(j["frames"].size(), 2u);
  // Goes through the column list to find the index, so the order of the columns may change without
  // breaking the checks. A name that is not there fails the test and gives -1, which lets the
  // remaining columns still be compared.
  auto column = [&](size_t row, const char* name) {
    for (size_t i = 0; i < cols.size(); ++i)
      if (cols[i] == name) return j["frames"][row][i].get<int64_t>();
    ADD_FAILURE() << "no column " << name;
    return int64_t{-1};
  };
  const std::pair<const char*, int64_t> first[] = {
      {"at", 250},        {"steps", 2},        {"prepared", 1},  {"drew", 1},         {"shown_at", 260},
      {"update_cpu", 11}, {"prepare_cpu", 12}, {"draw_cpu", 13}, {"present_cpu", 14}, {"process_cpu", 99}};
  for (const auto& [name, value] : first) EXPECT_EQ(column(0, name), value) << name;
  EXPECT_EQ(column(1, "drew"), 0);
  EXPECT_EQ(column(1, "steps"), 0);
#ifdef __linux__
  EXPECT_GT(j["peak_rss_kib"].get<int64_t>(), 0);
#endif
}

TEST(FrameStats, AnUnwritableFileIsReportedNotThrown) {
  engine::FrameStats stats;
  test::TempDir dir;
  // The parent folder does not exist, and write must report that by its result rather than create
  // the folder or throw.
  EXPECT_FALSE(stats.write(dir.path() / "no-such-folder" / "stats.json"));
}

}  // namespace
