// Rasterised SVG sprites kept on disk across launches: one file per sprite and pixel size,
// checked against the SVG's size and a hash of its bytes, so a later launch draws its first
// frame without rasterising the large backgrounds again. Files sit in one folder per window
// size, and only the last two window sizes are kept (dragging a window's edge through twenty
// sizes leaves two folders). The art shipped with the game (made when it is built, for the
// common window sizes, in the same files) is read where the data folder has nothing, so a
// first launch draws its first frame as fast as a later one; it is never written to.
// Depends on SDL surfaces and the engine's sprite description.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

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
  /// Art shipped with the game, one folder per window size (`dir`/WxH); empty: none.
  void setShippedFolder(std::filesystem::path dir) { shipped_ = std::move(dir); }
  /// The window is `w` x `h` pixels now: its folder is used, the least recent but one goes.
  void useWindowSize(int w, int h);

  /// Where one sprite at one pixel size is kept, and what its file must say about the SVG.
  struct Slot {
    std::filesystem::path file;
    std::filesystem::path shipped;  ///< the shipped file read when `file` will not do; may be empty
    uint64_t sourceSize = 0;
    uint64_t sourceHash = 0;
    int32_t width = 0, height = 0;
  };
  /// The slot of `info` at `w` x `h` pixels; none without a folder or a readable SVG.
  std::optional<Slot> slot(const engine::SpriteInfo& info, int w, int h) const;
  /// A kept file, read a band of rows at a time straight into a texture's pixels: a
  /// window-sized picture is then never in memory twice on its way from the disk.
  class Reader {
   public:
    /// Opens the slot's file, else its shipped file; ok() is false when both are missing,
    /// stale or torn.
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
    /// The file when its header matches the slot, else null (and `found` says it was there).
    static SDL_RWops* openMatching(const std::filesystem::path& file, const Slot& slot, bool& opaque, bool& found);
    SDL_RWops* rw_ = nullptr;
    int width_ = 0;
    bool opaque_ = false;
  };
  /// Keeps `surface` (any format) in the slot; false (and a debug line) when it cannot.
  static bool write(const Slot& slot, SDL_Surface* surface);

 private:
  std::filesystem::path dir_;
  std::filesystem::path shipped_;
  std::string sizeName_;           ///< "WxH" of the window size in use
  std::filesystem::path sizeDir_;  ///< dir_ / sizeName_
  int width_ = 0, height_ = 0;
};

}  // namespace frontend
