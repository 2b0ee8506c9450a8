// launch_bench: times the real `tarnvale` binary as whole processes, run after run, and
// prints median / min / max. It reads the timeline each run writes with --frame-stats.
//
//   launch_bench startup [--runs N] [--cold] [common flags]
//       exec to the first frame of the start screen on screen (--exit-after-first-frame);
//       --cold gives every run an empty data folder (no sprites kept from a former launch)
//   launch_bench round [--runs N] [--level L] [--cards40] [--draws K] [--seconds S] [--idle S]
//       a saved player at level L (with lives) presses the start screen's play button and the
//       home screen's start button, then taps the stock K times; prints the press-to-round
//       time, the CPU of each drawn frame of the round (update, prepare, draw, present), the
//       last S seconds as the idle stretch (frames drawn, CPU), and the peak resident memory.
//       --cards40 plays level L with a board of 40 cards (written into a copy of the assets).
//   launch_bench compare [--runs N] [--renderer gpu|software] [--level L] [--seconds S] [--idle S]
//       the floor program (floor_window: plain SDL2, the same window flags and render path, a
//       full-window background and 40 card textures) and the game, run alternately A B A B:
//       exec to first frame warm and on a first launch (empty data folder), peak memory of a
//       40-card round, CPU of all threads per animated frame, CPU and frames drawn while still;
//       prints the table with the game / floor ratios. Run it under Xvfb (--video x11).
//       The quit rows: the game and the floor asked to quit as their first frame is shown,
//       first frame on screen -> process gone (waitpid), and the game's own share of it
//       (first frame on screen -> its timeline's "engine closed" mark).
//       --game-chooses: the game gets no --renderer and picks its path itself.
//   common: --binary PATH  --records PATH  --assets DIR  --size WxH  --video DRIVER (default
//       dummy: SDL's software renderer, no display) --keep (leave the run folders)
//
// Times are CLOCK_MONOTONIC; "exec" is stamped here just before fork(), so it includes
// loading the binary and its libraries. Pin with `taskset -c N launch_bench ...`.
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using nlohmann::json;

#ifndef TARNVALE_BINARY
#define TARNVALE_BINARY "tarnvale"
#endif
#ifndef TARNVALE_RECORDS
#define TARNVALE_RECORDS "tarnvale-records"
#endif
#ifndef TARNVALE_FLOOR
#define TARNVALE_FLOOR "floor_window"
#endif
#ifndef TARNVALE_ASSETS
#define TARNVALE_ASSETS "assets"
#endif

namespace {

const char* const kPlayButton = "Canvas/StartScene/playBtn";
const char* const kStartButton = "Canvas/MainScene/PageView/content/page1/mainUi/startBtn";
// A fresh save past the streak's opening level offers the win streak on the home screen
// first; the player closes it (its window is a bare frame for now) before starting.
const char* const kStreakClose = "Canvas/MainScene/winstreak/bg/closeBtn";
// The top card of the stock row, in canvas points.
const char* const kStock = "@-215,-470";

struct Options {
  std::string mode;
  int runs = 10;
  bool cold = false;
  int level = 974;
  bool cards40 = false;
  int draws = 6;
  double seconds = 14;
  double idle = 4;
  std::string binary = TARNVALE_BINARY;
  std::string records = TARNVALE_RECORDS;
  std::string assets = TARNVALE_ASSETS;
  std::string size = "540x960";
  std::string video = "dummy";
  std::string renderer = "software";
  bool rendererFlag = true;  ///< compare: tell the game the path (off: it chooses, or is older than the flag)
  std::string floor = TARNVALE_FLOOR;
  bool keep = false;
};

int64_t now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

struct Figures {
  std::vector<double> values;
  void add(double v) { values.push_back(v); }
  double at(double q) const {
    std::vector<double> v = values;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(std::lround(q * static_cast<double>(v.size() - 1))));
    return v[i];
  }
  double median() const { return values.empty() ? 0 : at(0.5); }
};

void print(const std::string& what, const Figures& f, const char* unit, bool p90 = false) {
  if (f.values.empty()) {
    std::printf("  %-44s (none)\n", what.c_str());
    return;
  }
  std::printf("  %-44s median %8.2f  min %8.2f  max %8.2f", what.c_str(), f.at(0.5), f.at(0), f.at(1));
  if (p90) std::printf("  p90 %8.2f", f.at(0.9));
  std::printf(" %s  (n=%zu)\n", unit, f.values.size());
}

double loadAverage() {
  std::ifstream in("/proc/loadavg");
  double a = -1;
  in >> a;
  return a;
}

// Runs the binary with `args` and the run's stats file; the stats, the fork moment and (when
// asked) the moment the process was gone.
std::optional<json> launch(const Options& o, std::vector<std::string> args, const fs::path& stats, int64_t& forkedAt,
                           int& status, int64_t* exitedAt = nullptr) {
  args.insert(args.begin(), o.binary);
  args.insert(args.end(), {"--size", o.size, "--frame-stats", stats.string()});
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  fs::remove(stats);
  forkedAt = now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (std::getenv("SDL_VIDEODRIVER") == nullptr) setenv("SDL_VIDEODRIVER", o.video.c_str(), 1);
    if (std::freopen("/dev/null", "w", stdout) == nullptr || std::freopen("/dev/null", "w", stderr) == nullptr)
      _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return std::nullopt;
  if (exitedAt) *exitedAt = now();
  std::ifstream in(stats);
  if (!in) return std::nullopt;
  return json::parse(in, nullptr, false);
}

// The frame rows of a stats file by column name.
struct Timeline {
  std::vector<std::map<std::string, int64_t>> frames;
  std::vector<json> events;
  int64_t mainAt = 0;
  int64_t peakKiB = 0;
  explicit Timeline(const json& j) {
    mainAt = j.value("main_ns", int64_t{0});
    peakKiB = j.value("peak_rss_kib", int64_t{0});
    const auto& cols = j.at("frame_columns");
    for (const auto& row : j.at("frames")) {
      std::map<std::string, int64_t> f;
      for (size_t i = 0; i < cols.size() && i < row.size(); ++i) f[cols[i].get<std::string>()] = row[i].get<int64_t>();
      frames.push_back(std::move(f));
    }
    for (const auto& e : j.at("events")) events.push_back(e);
  }
  // The first frame on screen that began after `t`.
  const std::map<std::string, int64_t>* firstShownAfter(int64_t t) const {
    for (const auto& f : frames)
      if (f.at("drew") && f.at("shown_at") > t) return &f;
    return nullptr;
  }
  std::optional<int64_t> event(const std::string& what, const std::string& name) const {
    for (const json& e : events)
      if (e["what"] == what && e["name"] == name) return e["at"].get<int64_t>();
    return std::nullopt;
  }
};

void writeSave(const Options& o, const fs::path& dir) {
  fs::create_directories(dir);
  // Lives to start rounds with; the level the start button opens.
  const std::string cmd = "echo '{\"class\":\"GameData\",\"curlevel\":" + std::to_string(o.level) +
                          ",\"life\":5,\"coin\":0}' | '" + o.records + "' write '" + (dir / "game_data.fun").string() +
                          "'";
  if (std::system(cmd.c_str()) != 0) throw std::runtime_error("cannot write the save with " + o.records);
}

// A board of 40 cards: a 7 x 4 grid and 12 cards lying across its gaps, each covering the
// four grid cards it overlaps. Within the table, no two grid cards touch.
json fortyCards() {
  json cards = json::array();
  int key = 0;
  auto card = [&](double x, double y) {
    cards.push_back({{"key", key},
                     {"point", key % 13 + 1},
                     {"specialType", 0},
                     {"color", key % 4 + 1},
                     {"rotate", 0},
                     {"position", {{"x", x}, {"y", y}}},
                     {"preCardList", json::array()}});
    ++key;
  };
  const double rows[] = {380, 200, 20, -160};
  for (double y : rows)
    for (int c = 0; c < 7; ++c) card(-300 + 100 * c, y);
  for (double y : {290.0, 110.0})
    for (int c = 0; c < 6; ++c) card(-250 + 100 * c, y);
  for (int top = 28; top < 40; ++top) {
    const double tx = cards[top]["position"]["x"], ty = cards[top]["position"]["y"];
    for (int g = 0; g < 28; ++g) {
      const double gx = cards[g]["position"]["x"], gy = cards[g]["position"]["y"];
      if (std::abs(gx - tx) < 100 && std::abs(gy - ty) < 140) cards[g]["preCardList"].push_back(top);
    }
  }
  return cards;
}

// The assets, linked entry by entry, with level L's board replaced by the 40-card one.
fs::path fortyCardAssets(const Options& o, const fs::path& root) {
  fs::path out = root / "assets40";
  fs::create_directories(out / "Maps");
  for (const auto& e : fs::directory_iterator(o.assets))
    if (e.path().filename() != "Maps") fs::create_directory_symlink(fs::absolute(e.path()), out / e.path().filename());
  const std::string mine = "map" + std::to_string(o.level) + ".json";
  for (const auto& e : fs::directory_iterator(fs::path(o.assets) / "Maps"))
    if (e.path().filename() != mine) fs::create_symlink(fs::absolute(e.path()), out / "Maps" / e.path().filename());
  std::ifstream in(fs::path(o.assets) / "Maps" / mine);
  json level = json::parse(in);
  level["gameCardList"] = fortyCards();
  std::ofstream(out / "Maps" / mine) << level.dump(1) << '\n';
  return out;
}

// A warm data folder holds what a launch keeps: a game closed right after its first frame
// gives up full-window art still being made, so one longer launch first lets it all be kept.
bool warmUp(const Options& o, const fs::path& data) {
  int64_t forkedAt = 0;
  int status = 0;
  std::vector<std::string> args = {"--data-dir", data.string(), "--assets", o.assets, "--quit-after", "1.5"};
  if (o.rendererFlag) args.insert(args.end(), {"--renderer", o.renderer});
  const auto stats = launch(o, args, data.parent_path() / "warmup.json", forkedAt, status);
  if (!stats || stats->is_discarded())
    std::fprintf(stderr, "the warm-up launch wrote no stats (exit status %d)\n", status);
  return stats && !stats->is_discarded();
}

int startup(const Options& o, const fs::path& root) {
  Figures exec, fromMain, peak, whole;
  std::map<std::string, Figures> marks;
  const fs::path warm = root / "data";
  if (!o.cold && !warmUp(o, warm)) return 1;
  for (int i = 0; i <= o.runs; ++i) {
    // Run 0 warms the data folder (and the page cache) and is not counted.
    const fs::path data = o.cold ? root / ("data" + std::to_string(i)) : warm;
    int64_t forkedAt = 0;
    int status = 0;
    const auto stats = launch(o, {"--data-dir", data.string(), "--assets", o.assets, "--exit-after-first-frame"},
                              root / "stats.json", forkedAt, status);
    const int64_t ended = now();
    if (!stats || stats->is_discarded()) {
      std::fprintf(stderr, "run %d: no stats (exit status %d)\n", i, status);
      return 1;
    }
    if (i == 0) continue;
    const Timeline t(*stats);
    const auto* first = t.firstShownAfter(0);
    if (!first) {
      std::fprintf(stderr, "run %d: nothing was drawn\n", i);
      return 1;
    }
    exec.add(static_cast<double>(first->at("shown_at") - forkedAt) / 1e6);
    fromMain.add(static_cast<double>(first->at("shown_at") - t.mainAt) / 1e6);
    whole.add(static_cast<double>(ended - forkedAt) / 1e6);
    peak.add(static_cast<double>(t.peakKiB) / 1024.0);
    int64_t previous = t.mainAt;
    for (const json& e : t.events)
      if (e["what"] == "mark") {
        const int64_t at = e["at"].get<int64_t>();
        marks[e["name"].get<std::string>()].add(static_cast<double>(at - previous) / 1e6);
        previous = at;
      }
    marks["(first frame: update, draw, present)"].add(static_cast<double>(first->at("shown_at") - previous) / 1e6);
  }
  std::printf("start-up, %d runs%s, load average %.2f at the end\n", o.runs, o.cold ? " (cold: empty data folder)" : "",
              loadAverage());
  print("exec -> first frame of StartScene shown", exec, "ms");
  print("main() -> first frame shown", fromMain, "ms");
  print("exec -> process exited", whole, "ms");
  print("peak resident memory (VmHWM)", peak, "MiB");
  std::printf(" where main()'s time goes (each step since the one before):\n");
  for (const char* step : {"video", "audio", "engine", "sounds", "boot", "window", "renderer"})
    if (marks.count(step)) print(std::string("  ") + step, marks[step], "ms");
  print("  (first frame: update, draw, present)", marks["(first frame: update, draw, present)"], "ms");
  return 0;
}

int roundRun(const Options& o, const fs::path& root) {
  const std::string assets = o.cards40 ? fortyCardAssets(o, root).string() : o.assets;
  const fs::path warm = root / "warm";
  writeSave(o, warm);
  Figures pressToRound, loadToRound, fade, peak;
  Figures update, prepare, draw, present, total, turnsPerRun;
  Figures idleDrawn, idleCpu, idleTurns;
  for (int i = 0; i <= o.runs; ++i) {
    // Each run starts from the same save (the start button spends a life) and, after the
    // uncounted run 0, with the sprites that run kept.
    const fs::path data = root / ("run" + std::to_string(i));
    fs::remove_all(data);
    fs::copy(warm, data, fs::copy_options::recursive);
    std::vector<std::string> args = {"--data-dir", data.string(), "--assets",   assets,    "--press",
                                     kPlayButton,  "--press",     kStreakClose, "--press", kStartButton};
    for (int d = 0; d < o.draws; ++d) args.insert(args.end(), {"--press", kStock});
    args.insert(args.end(), {"--quit-after", std::to_string(o.seconds)});
    int64_t forkedAt = 0;
    int status = 0;
    const auto stats = launch(o, args, root / "stats.json", forkedAt, status);
    if (!stats || stats->is_discarded()) {
      std::fprintf(stderr, "run %d: no stats (exit status %d)\n", i, status);
      return 1;
    }
    if (i == 0) {
      fs::remove_all(warm / "cache");
      if (fs::exists(data / "cache")) fs::copy(data / "cache", warm / "cache", fs::copy_options::recursive);
      continue;
    }
    const Timeline t(*stats);
    const auto pressed = t.event("press", kStartButton);
    const auto built = t.event("scene", "GameScene");
    if (!pressed || !built) {
      std::fprintf(stderr, "run %d: the round did not start (start button %s, round %s)\n", i,
                   pressed ? "pressed" : "never pressed", built ? "built" : "never built");
      return 1;
    }
    const auto* first = t.firstShownAfter(*built);
    if (!first) {
      std::fprintf(stderr, "run %d: the round was never drawn\n", i);
      return 1;
    }
    pressToRound.add(static_cast<double>(first->at("shown_at") - *pressed) / 1e6);
    loadToRound.add(static_cast<double>(first->at("shown_at") - *built) / 1e6);
    fade.add(static_cast<double>(*built - *pressed) / 1e6);
    peak.add(static_cast<double>(t.peakKiB) / 1024.0);

    const int64_t end = t.frames.back().at("at");
    const int64_t idleFrom = end - static_cast<int64_t>(o.idle * 1e9);
    int turns = 0;
    for (const auto& f : t.frames) {
      // The round's drawn frames, after its first one (that one builds the textures).
      if (f.at("at") <= first->at("at") || f.at("at") >= idleFrom || !f.at("drew")) continue;
      const double u = static_cast<double>(f.at("update_cpu")) / 1e6,
                   p = static_cast<double>(f.at("prepare_cpu")) / 1e6;
      const double d = static_cast<double>(f.at("draw_cpu")) / 1e6, s = static_cast<double>(f.at("present_cpu")) / 1e6;
      update.add(u);
      prepare.add(p);
      draw.add(d);
      present.add(s);
      total.add(u + p + d + s);
      ++turns;
    }
    turnsPerRun.add(turns);
    const std::map<std::string, int64_t>* before = nullptr;
    int drawn = 0, idleTurnCount = 0;
    for (const auto& f : t.frames) {
      if (f.at("at") < idleFrom) {
        before = &f;
        continue;
      }
      ++idleTurnCount;
      drawn += f.at("drew") ? 1 : 0;
    }
    idleDrawn.add(drawn);
    idleTurns.add(idleTurnCount);
    if (before) {
      const double cpu = static_cast<double>(t.frames.back().at("process_cpu") - before->at("process_cpu")) / 1e6;
      const double wall = static_cast<double>(end - before->at("at")) / 1e9;
      idleCpu.add(wall > 0 ? cpu / wall : 0);
    }
  }
  std::printf("round of level %d%s, %d runs, %d stock taps, %.1f s each, load average %.2f at the end\n", o.level,
              o.cards40 ? " (40-card board)" : "", o.runs, o.draws, o.seconds, loadAverage());
  print("start button pressed -> round's first frame", pressToRound, "ms");
  print("  of which the leaving fade (press -> built)", fade, "ms");
  print("  round built -> its first frame shown", loadToRound, "ms");
  print("peak resident memory (VmHWM)", peak, "MiB");
  std::printf(" CPU of each drawn frame of the round (loop thread), all runs pooled:\n");
  print("  game update (engine steps)", update, "ms", true);
  print("  prepare (scene walk, vertices, hash)", prepare, "ms", true);
  print("  draw submission", draw, "ms", true);
  print("  present (rasterising, software here)", present, "ms", true);
  print("  whole frame", total, "ms", true);
  print("  drawn frames per run", turnsPerRun, "");
  std::printf(" the last %.1f s of each run (nothing moving):\n", o.idle);
  print("  frames drawn", idleDrawn, "");
  print("  loop turns", idleTurns, "");
  print("  process CPU", idleCpu, "ms per s");
  return 0;
}

// Runs the floor program; its figures, the fork moment and (when asked) the moment it was gone.
// `quitAtFirst`: it quits as its first frame is shown.
std::optional<json> launchFloor(const Options& o, double animate, const fs::path& out, int64_t& forkedAt,
                                bool quitAtFirst = false, int64_t* exitedAt = nullptr) {
  std::vector<std::string> args = {o.floor,
                                   "--size",
                                   o.size,
                                   "--renderer",
                                   o.renderer,
                                   "--animate",
                                   std::to_string(animate),
                                   "--idle",
                                   std::to_string(o.idle),
                                   "--out",
                                   out.string()};
  if (quitAtFirst) args.emplace_back("--exit-after-first-frame");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  fs::remove(out);
  forkedAt = now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (std::getenv("SDL_VIDEODRIVER") == nullptr) setenv("SDL_VIDEODRIVER", o.video.c_str(), 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return std::nullopt;
  if (exitedAt) *exitedAt = now();
  std::ifstream in(out);
  if (!in) return std::nullopt;
  return json::parse(in, nullptr, false);
}

struct Side {
  Figures warm, first, peak, animated, idleCpu, idleDrawn, exit, exitFirst;
  // The game's own part of a quit: first frame shown -> its records closed ("engine closed").
  Figures ownExit, ownExitFirst;
};

void row(const char* what, const Figures& game, const Figures& floor, const char* unit, const std::string& target) {
  const double g = game.median(), f = floor.median();
  std::printf("| %-44s | %9.2f | %9.2f | %6.2f | %-22s |\n", (std::string(what) + " (" + unit + ")").c_str(), g, f,
              f > 0 ? g / f : 0, target.c_str());
}

int compare(const Options& o, const fs::path& root) {
  const std::string assets = fortyCardAssets(o, root).string();
  const fs::path save = root / "save";
  writeSave(o, save);
  Side game, floor;
  if (!warmUp(o, root / "warm")) return 1;
  for (int i = 0; i <= o.runs; ++i) {
    // A: the floor.
    int64_t forkedAt = 0;
    const auto f = launchFloor(o, o.seconds - o.idle, root / "floor.json", forkedAt);
    if (!f || f->is_discarded()) {
      std::fprintf(stderr, "run %d: the floor program wrote nothing (is %s built?)\n", i, o.floor.c_str());
      return 1;
    }
    // A: the floor asked to quit as its first frame is shown.
    int64_t floorQuitFork = 0, floorExited = 0;
    const auto fq = launchFloor(o, 0, root / "floor-quit.json", floorQuitFork, true, &floorExited);
    if (!fq || fq->is_discarded()) {
      std::fprintf(stderr, "run %d: the floor program quitting at its first frame wrote nothing\n", i);
      return 1;
    }
    // B: the game, warm (the data folder of the run before) and on a first launch.
    int status = 0;
    int64_t warmFork = 0, coldFork = 0;
    std::vector<std::string> renderer = {"--renderer", o.renderer};
    if (!o.rendererFlag) renderer.clear();
    auto startArgs = [&](const fs::path& data) {
      std::vector<std::string> a = {"--data-dir", data.string(), "--assets", o.assets, "--exit-after-first-frame"};
      a.insert(a.end(), renderer.begin(), renderer.end());
      return a;
    };
    const fs::path cold = root / ("cold" + std::to_string(i));
    int64_t coldExited = 0;
    const auto c = launch(o, startArgs(cold), root / "cold.json", coldFork, status, &coldExited);
    int64_t warmExited = 0;
    const auto w = launch(o, startArgs(root / "warm"), root / "warm.json", warmFork, status, &warmExited);
    // B: the game's 40-card round, then still.
    const fs::path data = root / ("round" + std::to_string(i));
    fs::remove_all(data);
    fs::copy(save, data, fs::copy_options::recursive);
    if (fs::exists(root / "warm" / "cache"))
      fs::copy(root / "warm" / "cache", data / "cache", fs::copy_options::recursive);
    std::vector<std::string> args = {"--data-dir", data.string(), "--assets",   assets,    "--press",
                                     kPlayButton,  "--press",     kStreakClose, "--press", kStartButton};
    for (int d = 0; d < o.draws; ++d) args.insert(args.end(), {"--press", kStock});
    args.insert(args.end(), {"--quit-after", std::to_string(o.seconds)});
    args.insert(args.end(), renderer.begin(), renderer.end());
    int64_t roundFork = 0;
    const auto r = launch(o, args, root / "round.json", roundFork, status);
    if (!c || !w || !r || c->is_discarded() || w->is_discarded() || r->is_discarded()) {
      std::fprintf(stderr, "run %d: the game wrote no stats (exit status %d)\n", i, status);
      return 1;
    }
    if (i == 0) continue;  // warms the page cache and the data folder
    const double floorFirst = static_cast<double>((*f)["first_shown_ns"].get<int64_t>() - forkedAt) / 1e6;
    floor.warm.add(floorFirst);
    floor.first.add(floorFirst);  // the floor keeps nothing between launches
    floor.peak.add((*f)["peak_rss_kib"].get<double>() / 1024);
    floor.animated.add((*f)["animated_cpu_ns"].get<double>() / 1e6 /
                       std::max(1.0, (*f)["animated_frames"].get<double>()));
    floor.idleCpu.add((*f)["idle_cpu_ns"].get<double>() / 1e6 / (*f)["idle_seconds"].get<double>());
    floor.idleDrawn.add(0);
    const double floorQuit = static_cast<double>(floorExited - (*fq)["first_shown_ns"].get<int64_t>()) / 1e6;
    floor.exit.add(floorQuit);
    floor.exitFirst.add(floorQuit);  // nothing kept, nothing being made
    const Timeline tw(*w), tc(*c), tr(*r);
    if (const auto* first = tw.firstShownAfter(0)) {
      game.warm.add(static_cast<double>(first->at("shown_at") - warmFork) / 1e6);
      // --exit-after-first-frame asks to quit as that frame is shown.
      game.exit.add(static_cast<double>(warmExited - first->at("shown_at")) / 1e6);
      if (const auto closed = tw.event("mark", "engine closed"))
        game.ownExit.add(static_cast<double>(*closed - first->at("shown_at")) / 1e6);
    }
    if (const auto* first = tc.firstShownAfter(0)) {
      game.first.add(static_cast<double>(first->at("shown_at") - coldFork) / 1e6);
      // A first launch may quit while full-window art is still being made.
      game.exitFirst.add(static_cast<double>(coldExited - first->at("shown_at")) / 1e6);
      if (const auto closed = tc.event("mark", "engine closed"))
        game.ownExitFirst.add(static_cast<double>(*closed - first->at("shown_at")) / 1e6);
    }
    game.peak.add(static_cast<double>(tr.peakKiB) / 1024);
    const auto built = tr.event("scene", "GameScene");
    const auto* roundFirst = built ? tr.firstShownAfter(*built) : nullptr;
    if (!roundFirst) {
      std::fprintf(stderr, "run %d: the round was never drawn\n", i);
      return 1;
    }
    const int64_t end = tr.frames.back().at("at");
    const int64_t idleFrom = end - static_cast<int64_t>(o.idle * 1e9);
    const std::map<std::string, int64_t>* lastDrawn = nullptr;
    const std::map<std::string, int64_t>* beforeIdle = nullptr;
    int drawn = 0, idleDrawn = 0;
    for (const auto& fr : tr.frames) {
      if (fr.at("at") < idleFrom) beforeIdle = &fr;
      if (fr.at("at") <= roundFirst->at("at") || !fr.at("drew")) continue;
      if (fr.at("at") < idleFrom) {
        ++drawn;
        lastDrawn = &fr;
      } else {
        ++idleDrawn;
      }
    }
    if (lastDrawn && drawn > 0)
      game.animated.add(static_cast<double>(lastDrawn->at("process_cpu") - roundFirst->at("process_cpu")) / 1e6 /
                        drawn);
    if (beforeIdle) {
      const double wall = static_cast<double>(end - beforeIdle->at("at")) / 1e9;
      const double cpu = static_cast<double>(tr.frames.back().at("process_cpu") - beforeIdle->at("process_cpu")) / 1e6;
      game.idleCpu.add(wall > 0 ? cpu / wall : 0);
    }
    game.idleDrawn.add(idleDrawn);
  }
  const double peakTarget = o.size == "540x960" ? floor.peak.at(0.5) + 30 : 60;
  std::printf("game beside the floor, %s path, %s, video %s, %d runs A B A B, load average %.2f at the end\n",
              o.renderer.c_str(), o.size.c_str(), o.video.c_str(), o.runs, loadAverage());
  std::printf("| %-44s | %9s | %9s | %6s | %-22s |\n", "measure", "game", "floor", "ratio", "target");
  std::printf("|---|---|---|---|---|\n");
  row("exec -> first frame, warm", game.warm, floor.warm, "ms", "<= 1.2x");
  row("exec -> first frame, first launch", game.first, floor.first, "ms", "<= 1.5x");
  char peak[64];
  std::snprintf(peak, sizeof peak, "<= %.0f MiB", peakTarget);
  row("peak memory, 40-card round + still", game.peak, floor.peak, "MiB", peak);
  row("CPU per animated frame, all threads", game.animated, floor.animated, "ms", "<= 1.3x");
  row("idle CPU, nothing moving", game.idleCpu, floor.idleCpu, "ms per s", "<= 1.2x");
  row("frames drawn while still", game.idleDrawn, floor.idleDrawn, "frames", "0");
  row("quit after the first frame -> process gone", game.exit, floor.exit, "ms", "<= 20 ms");
  row("same, first launch", game.exitFirst, floor.exitFirst, "ms", "<= 20 ms");
  // The quit rows spread more than the others: each run's figures, for the ranges.
  const auto range = [](const Figures& f) {
    char text[48] = "-";
    if (!f.values.empty()) std::snprintf(text, sizeof text, "%.2f-%.2f", f.at(0), f.at(1));
    return std::string(text);
  };
  std::printf(" quit after the first frame -> process gone, min-max (ms): game warm %s, first launch %s, floor %s\n",
              range(game.exit).c_str(), range(game.exitFirst).c_str(), range(floor.exit).c_str());
  // What is left after that is the system taking the process down (on the OpenGL path, mostly
  // unmapping Mesa's compiler), which the floor pays as well.
  // A binary whose timeline has no "engine closed" mark shows none.
  const auto median = [](const Figures& f) {
    char text[24] = "-";
    if (!f.values.empty()) std::snprintf(text, sizeof text, "%.2f", f.median());
    return std::string(text);
  };
  std::printf(" of which the game's own work (first frame -> records closed), median (ms): warm %s, first launch %s\n",
              median(game.ownExit).c_str(), median(game.ownExitFirst).c_str());
  return 0;
}

int usage() {
  std::fprintf(stderr,
               "usage: launch_bench startup [--runs N] [--cold] [common]\n"
               "       launch_bench round [--runs N] [--level L] [--cards40] [--draws K] [--seconds S] [--idle S] "
               "[common]\n"
               "       launch_bench compare [--runs N] [--renderer gpu|software] [--level L] [--seconds S] [--idle S] "
               "[common]\n"
               "common: --binary PATH --records PATH --assets DIR --size WxH --video DRIVER --keep\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || (args[0] != "startup" && args[0] != "round" && args[0] != "compare")) return usage();
  o.mode = args[0];
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
      return args[++i];
    };
    try {
      if (a == "--runs") o.runs = std::max(1, std::stoi(value()));
      else if (a == "--cold") o.cold = true;
      else if (a == "--level") o.level = std::stoi(value());
      else if (a == "--cards40") o.cards40 = true;
      else if (a == "--draws") o.draws = std::max(0, std::stoi(value()));
      else if (a == "--seconds") o.seconds = std::stod(value());
      else if (a == "--idle") o.idle = std::stod(value());
      else if (a == "--binary") o.binary = value();
      else if (a == "--records") o.records = value();
      else if (a == "--assets") o.assets = value();
      else if (a == "--size") o.size = value();
      else if (a == "--video") o.video = value();
      else if (a == "--keep") o.keep = true;
      else if (a == "--renderer") o.renderer = value();
      else if (a == "--floor") o.floor = value();
      else if (a == "--game-chooses") o.rendererFlag = false;
      else return usage();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "launch_bench: %s (%s)\n", a.c_str(), e.what());
      return 2;
    }
  }
  char pattern[] = "/tmp/launch_bench.XXXXXX";
  if (!mkdtemp(pattern)) {
    std::perror("launch_bench: mkdtemp");
    return 1;
  }
  const fs::path root = pattern;
  int rc = 1;
  try {
    rc = o.mode == "startup" ? startup(o, root) : o.mode == "round" ? roundRun(o, root) : compare(o, root);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "launch_bench: %s\n", e.what());
  }
  if (o.keep) std::printf("run folders kept in %s\n", root.c_str());
  else fs::remove_all(root);
  return rc;
}
