#include "frontends/sdl/SpriteDiskCache.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace frontend {
namespace {

// A rasterised sprite on disk: this header, then width x height RGBA pixels. The SVG's
// size and a hash of its bytes tell a stale file from a good one (a modification time
// would not survive the game being copied onto a machine); the opaque flag lets the
// reader choose the texture's pixel format before any pixel is read.
struct CacheHeader {
  char magic[4] = {'T', 'V', 'P', 'X'};
  uint32_t version = 3;
  uint64_t sourceSize = 0;
  uint64_t sourceHash = 0;
  int32_t width = 0, height = 0;
  uint32_t opaque = 0;
  uint32_t reserved = 0;
};

CacheHeader headerOf(const SpriteDiskCache::Slot& slot) {
  CacheHeader h;
  h.sourceSize = slot.sourceSize;
  h.sourceHash = slot.sourceHash;
  h.width = slot.width;
  h.height = slot.height;
  return h;
}

// FNV-1a: over the sprite's resource path it names the files of its slots, over the SVG's
// bytes it tells whether a file was made from this very picture.
constexpr uint64_t kFnvStart = 1469598103934665603ULL;
uint64_t fnv(uint64_t h, const unsigned char* bytes, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    h ^= bytes[i];
    h *= 1099511628211ULL;
  }
  return h;
}
uint64_t pathKey(const std::string& path) {
  return fnv(kFnvStart, reinterpret_cast<const unsigned char*>(path.data()), path.size());
}

// The SVG's size and the hash of its bytes; none when it cannot be read whole.
std::optional<std::pair<uint64_t, uint64_t>> sourceKey(const std::filesystem::path& svg) {
  std::ifstream in(svg, std::ios::binary);
  if (!in) return std::nullopt;
  uint64_t size = 0, hash = kFnvStart;
  char buf[16 * 1024];
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    const auto n = static_cast<size_t>(in.gcount());
    hash = fnv(hash, reinterpret_cast<const unsigned char*>(buf), n);
    size += n;
    if (in.eof()) break;
  }
  if (in.bad()) return std::nullopt;
  return std::make_pair(size, hash);
}

// The window sizes the folder keeps, most recent first, one a line.
constexpr const char* kSizesFile = "sizes.txt";
constexpr size_t kKeptSizes = 2;

}  // namespace

void SpriteDiskCache::useWindowSize(int w, int h) {
  if (dir_.empty() || (w == width_ && h == height_)) return;
  width_ = w;
  height_ = h;
  const std::string name = std::to_string(w) + "x" + std::to_string(h);
  sizeName_ = name;
  sizeDir_ = dir_ / name;
  std::vector<std::string> sizes{name};
  {
    std::ifstream in(dir_ / kSizesFile);
    for (std::string line; std::getline(in, line) && sizes.size() < kKeptSizes;)
      if (!line.empty() && line != name) sizes.push_back(line);
  }
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  if (ec) return;
  {
    std::ofstream out(dir_ / kSizesFile, std::ios::trunc);
    for (const std::string& s : sizes) out << s << '\n';
  }
  // Everything else goes: older sizes, and the files of the layout before window folders.
  for (const auto& entry : std::filesystem::directory_iterator(dir_, ec)) {
    const std::string file = entry.path().filename().string();
    if (file == kSizesFile || std::find(sizes.begin(), sizes.end(), file) != sizes.end()) continue;
    std::error_code gone;
    std::filesystem::remove_all(entry.path(), gone);
    if (gone) engine::logDebug("sprite cache: cannot remove " + entry.path().string());
  }
}

std::optional<SpriteDiskCache::Slot> SpriteDiskCache::slot(const engine::SpriteInfo& info, int w, int h) const {
  if (dir_.empty()) return std::nullopt;
  const auto source = sourceKey(info.file);
  if (!source) return std::nullopt;
  char name[64];
  std::snprintf(name, sizeof name, "%016llx-%dx%d.px", static_cast<unsigned long long>(pathKey(info.path)), w, h);
  Slot slot{(sizeDir_.empty() ? dir_ : sizeDir_) / name, {}, source->first, source->second, w, h};
  if (!shipped_.empty() && !sizeName_.empty()) slot.shipped = shipped_ / sizeName_ / name;
  return slot;
}

SDL_RWops* SpriteDiskCache::Reader::openMatching(const std::filesystem::path& file, const Slot& slot, bool& opaque,
                                                 bool& found) {
  std::error_code ec;
  found = std::filesystem::exists(file, ec);
  if (!found) return nullptr;
  SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
  if (!rw) return nullptr;
  const CacheHeader want = headerOf(slot);
  CacheHeader got;
  const auto bytes = static_cast<Sint64>(want.width) * want.height * 4;
  if (SDL_RWread(rw, &got, sizeof got, 1) == 1 && std::memcmp(got.magic, want.magic, 4) == 0 &&
      got.version == want.version && got.sourceSize == want.sourceSize && got.sourceHash == want.sourceHash &&
      got.width == want.width && got.height == want.height &&
      SDL_RWsize(rw) == static_cast<Sint64>(sizeof got) + bytes) {
    opaque = got.opaque != 0;
    return rw;
  }
  SDL_RWclose(rw);
  return nullptr;
}

// The data folder's own file first (it is made again when stale), then the shipped one.
SpriteDiskCache::Reader::Reader(const Slot& slot) {
  bool found = false;
  rw_ = openMatching(slot.file, slot, opaque_, found);
  if (!rw_ && !slot.shipped.empty()) {
    rw_ = openMatching(slot.shipped, slot, opaque_, found);
    // A shipped picture of an SVG edited since, or a file cut short: the sprite is drawn
    // again from its SVG, as on a game without shipped art.
    if (!rw_ && found) engine::logDebug("sprite cache: shipped " + slot.shipped.string() + " is stale or torn");
  }
  if (rw_) width_ = slot.width;
}

SpriteDiskCache::Reader::~Reader() {
  if (rw_) SDL_RWclose(rw_);
}

bool SpriteDiskCache::Reader::readRows(void* out, int rows) {
  return rw_ && rows > 0 && SDL_RWread(rw_, out, static_cast<size_t>(width_) * 4 * static_cast<size_t>(rows), 1) == 1;
}

namespace {

// Every pixel of tightly packed RGBA rows fully opaque.
bool rgbaOpaque(const SDL_Surface* rgba) {
  for (int y = 0; y < rgba->h; ++y) {
    const Uint8* row = static_cast<const Uint8*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x)
      if (row[4 * x + 3] != 255) return false;
  }
  return true;
}

}  // namespace

// Written to a side file and renamed, so a crash mid-write never leaves a torn cache entry.
bool SpriteDiskCache::write(const Slot& slot, SDL_Surface* surface) {
  // The rasteriser's own order is the file's: a window-sized picture is then not copied.
  const bool asIs = surface->format->format == SDL_PIXELFORMAT_RGBA32 && !SDL_MUSTLOCK(surface);
  SDL_Surface* rgba = asIs ? surface : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return false;
  CacheHeader header = headerOf(slot);
  header.opaque = rgbaOpaque(rgba) ? 1 : 0;
  std::error_code ec;
  std::filesystem::create_directories(slot.file.parent_path(), ec);
  const std::filesystem::path side = slot.file.string() + ".part";
  bool ok = false;
  if (SDL_RWops* rw = SDL_RWFromFile(side.string().c_str(), "wb")) {
    ok = SDL_RWwrite(rw, &header, sizeof header, 1) == 1;
    for (int y = 0; ok && y < rgba->h; ++y)
      ok = SDL_RWwrite(rw, static_cast<const Uint8*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch,
                       static_cast<size_t>(rgba->w) * 4, 1) == 1;
    ok = SDL_RWclose(rw) == 0 && ok;
  }
  if (!asIs) SDL_FreeSurface(rgba);
  if (ok) std::filesystem::rename(side, slot.file, ec);
  if (!ok || ec) {
    std::filesystem::remove(side, ec);
    engine::logDebug("sprite cache: cannot write " + slot.file.string());
    return false;
  }
  return true;
}

}  // namespace frontend
