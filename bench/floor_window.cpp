// floor_window: the least a window of this game can cost on this machine. Plain SDL2 with
// the game's window flags and render path, a full-window background and 40 card-sized
// textures with alpha, moved for a while and then left still. launch_bench compare runs it
// beside the game; no game or engine code is in it.
//
//   floor_window --size WxH --renderer gpu|software --animate SECONDS --idle SECONDS --out FILE
//                [--exit-after-first-frame]
//
// --exit-after-first-frame quits as the first frame is shown (no moving, no still stretch),
// the plain SDL2 way: textures, renderer and window destroyed, SDL_Quit, return from main.
//
// FILE gets one JSON object: the first frame's time on screen (CLOCK_MONOTONIC ns), the
// animated stretch (frames, process CPU), the still stretch (frames drawn, process CPU,
// seconds) and the peak resident memory.
#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

int64_t monotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

int64_t processCpuNs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

long peakRssKiB() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return 0;
}

SDL_Texture* makeTexture(SDL_Renderer* r, int w, int h, Uint32 seed, bool alpha) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  auto* px = static_cast<Uint32*>(s->pixels);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Rounded corners leave transparent pixels, as a card picture has.
      const int dx = std::min(x, w - 1 - x), dy = std::min(y, h - 1 - y);
      const bool corner = alpha && dx < 8 && dy < 8 && (8 - dx) * (8 - dx) + (8 - dy) * (8 - dy) > 64;
      const Uint8 a = corner ? 0 : 255;
      const auto c = static_cast<Uint8>((x * 3 + y * 5 + static_cast<int>(seed) * 37) & 0xff);
      px[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, c, static_cast<Uint8>(255 - c), 200, a);
    }
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
  SDL_FreeSurface(s);
  if (t && alpha) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  int width = 540, height = 960;
  std::string renderer = "software", out;
  double animate = 3, idle = 3;
  bool exitAfterFirstFrame = false;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--exit-after-first-frame") {
      exitAfterFirstFrame = true;
      continue;
    }
    if (i + 1 >= argc) break;
    const std::string value = argv[++i];
    if (flag == "--size") std::sscanf(value.c_str(), "%dx%d", &width, &height);
    else if (flag == "--renderer") renderer = value;
    else if (flag == "--animate") animate = std::atof(value.c_str());
    else if (flag == "--idle") idle = std::atof(value.c_str());
    else if (flag == "--out") out = value;
  }
  const bool software = renderer != "gpu";
  if (software) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "floor_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* r =
      window ? SDL_CreateRenderer(
                   window, -1, software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
             : nullptr;
  if (!r) {
    std::fprintf(stderr, "floor_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(r, &info);
  int pw = width, ph = height;
  SDL_GetRendererOutputSize(r, &pw, &ph);
  SDL_Texture* background = makeTexture(r, pw, ph, 0, false);
  std::vector<SDL_Texture*> cards;
  const int cw = pw * 100 / 720, ch = ph * 140 / 1280;
  for (Uint32 i = 0; i < 40; ++i) cards.push_back(makeTexture(r, cw, ch, i + 1, true));

  auto drawFrame = [&](double t) {
    SDL_RenderCopy(r, background, nullptr, nullptr);
    for (size_t i = 0; i < cards.size(); ++i) {
      const double phase = t * 2 + static_cast<double>(i) * 0.4;
      SDL_Rect dst{static_cast<int>((pw - cw) * (0.5 + 0.45 * std::sin(phase))),
                   static_cast<int>((ph - ch) * (static_cast<double>(i % 10) / 10 + 0.03 * std::cos(phase))), cw, ch};
      SDL_RenderCopy(r, cards[i], nullptr, &dst);
    }
    SDL_RenderPresent(r);
  };

  drawFrame(0);
  const int64_t firstShown = monotonicNs();
  if (exitAfterFirstFrame) animate = idle = 0;
  // Moving: a frame every 1/60 s, as the game paces itself without vsync.
  const int64_t animStart = monotonicNs(), animCpu0 = processCpuNs();
  int animFrames = 0;
  for (int64_t next = animStart; monotonicNs() - animStart < static_cast<int64_t>(animate * 1e9);) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    drawFrame(static_cast<double>(monotonicNs() - animStart) / 1e9);
    ++animFrames;
    next += 16'666'667;
    const int64_t wait = next - monotonicNs();
    if (wait > 0) SDL_Delay(static_cast<Uint32>(wait / 1'000'000));
  }
  const int64_t animCpu = processCpuNs() - animCpu0;
  // Still: nothing drawn, the loop sleeps until an event or the end.
  const int64_t idleStart = monotonicNs(), idleCpu0 = processCpuNs();
  while (monotonicNs() - idleStart < static_cast<int64_t>(idle * 1e9)) {
    SDL_Event e;
    const int64_t left = static_cast<int64_t>(idle * 1e9) - (monotonicNs() - idleStart);
    SDL_WaitEventTimeout(&e, static_cast<int>(std::max<int64_t>(1, left / 1'000'000)));
  }
  const int64_t idleCpu = processCpuNs() - idleCpu0;
  const double idleSeconds = static_cast<double>(monotonicNs() - idleStart) / 1e9;
  const long peak = peakRssKiB();

  if (!out.empty()) {
    std::ofstream f(out);
    f << "{\"renderer\":\"" << info.name << "\",\"first_shown_ns\":" << firstShown
      << ",\"animated_frames\":" << animFrames << ",\"animated_cpu_ns\":" << animCpu
      << ",\"idle_frames\":0,\"idle_cpu_ns\":" << idleCpu << ",\"idle_seconds\":" << idleSeconds
      << ",\"peak_rss_kib\":" << peak << "}\n";
  }
  for (SDL_Texture* t : cards) SDL_DestroyTexture(t);
  SDL_DestroyTexture(background);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
