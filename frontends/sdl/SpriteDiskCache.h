// Rasterised SVG sprites kept on disk across launches: one file per sprite and pixel size,
// checked against the SVG's size and modification time, so a later launch draws its first
// frame without rasterising the large backgrounds again. Files sit in one folder per window
// size, and only the last two window sizes are kept (dragging a window's edge through twenty
// sizes leaves two folders). Depends on SDL surfaces and the engine's sprite description.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include <SDL.h>

namespace engine {
struct SpriteInfo;
}  // namespace engine

namespace frontend {

class SpriteDiskCache {
 public:
  /// Keeps the sprites in `dir` (created when the first one is written); empty: no cache.
  void setFolder(std::filesystem::path dir) {
    dir_ = std::move(dir);
    width_ = height_ = 0;
  }
  /// The window is `w` x `h` pixels now: its folder is used, the least recent but one goes.
  void useWindowSize(int w, int h);

  /// Where one sprite at one pixel size is kept, and what its file must say about the SVG.
  struct Slot {
    std::filesystem::path file;
    uint64_t sourceSize = 0;
    int64_t sourceTime = 0;
    int32_t width = 0, height = 0;
  };
  /// The slot of `info` at `w` x `h` pixels; none without a folder or a readable SVG.
  std::optional<Slot> slot(const engine::SpriteInfo& info, int w, int h) const;
  /// A kept file, read a band of rows at a time straight into a texture's pixels: a
  /// window-sized picture is then never in memory twice on its way from the disk.
  class Reader {
   public:
    /// Opens the slot's file; ok() is false when it is missing, stale or torn.
    explicit Reader(const Slot& slot);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    bool ok() const { return rw_ != nullptr; }
    /// No see-through pixel (told by the file, so nothing need be scanned).
    bool opaque() const { return opaque_; }
    /// The next `rows` rows as tightly packed RGBA into `out`; false when the file ends early.
    bool readRows(void* out, int rows);

   private:
    SDL_RWops* rw_ = nullptr;
    int width_ = 0;
    bool opaque_ = false;
  };
  /// Keeps `surface` (any format) in the slot; false (and a debug line) when it cannot.
  static bool write(const Slot& slot, SDL_Surface* surface);

 private:
  std::filesystem::path dir_;
  std::filesystem::path sizeDir_;  ///< dir_ / "WxH" of the window size in use
  int width_ = 0, height_ = 0;
};

}  // namespace frontend
