// Draws the scene graph with SDL2: tree order (later siblings in front), each node's world
// matrix, Image sprites tinted by the node colour with their horizontal fill, Text through
// SDL2_ttf, particles of emitters, and the clipping of scroll views. The 720 x 1280 canvas
// keeps its height fitted to the window; the visible width follows the window's shape.
//
// A frame is prepare() (build the vertex lists, make missing textures, hash what would be
// drawn) then draw(). The hash lets the loop skip frames that would look the same.
// Textures: SVG sprites are rasterised at the window's pixel scale and kept per scale;
// text is rendered again only when its string, size, weight or wrap width changes; a
// sprite or text texture not drawn for a while is freed (made again, from disk, if needed).
// Each frame first walks the scene for the pictures it will draw, so the art of a screen left
// behind is freed before the next screen's is made; a label off the window gets no texture.
// A picture held steady larger than its raster is made at its drawn size (one picture, not
// a raster and a stretched copy), and of one reaching past the window's sides (the bars)
// only the columns that show are made.
// Full-window art that is not on disk yet is rasterised on another thread: the first frame
// does not wait for it, and the picture appears a few frames later.
// With a cache folder, rasterised sprites are also kept on disk (SpriteDiskCache). On SDL's
// software renderer, upright quads are drawn as blits (opaque art copied), which costs far
// less than triangles; art kept on screen at another size is stretched once and copied 1:1
// after that. On both paths whatever lies under an opaque full-window picture is not drawn
// at all, and opaque art drawn fully opaque is copied rather than blended. On the software
// path a frame is drawn over the last one only where the two differ (drawChanged): a card
// sliding over a still table redraws the card's old and new places, not the window.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <SDL.h>

#include "engine/core/Math.h"
#include "frontends/sdl/SpriteDiskCache.h"

// SDL_ttf's own name for TTF_Font, so the header need not include SDL_ttf.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
struct _TTF_Font;

namespace engine {
class Node;
class Resources;
struct SpriteInfo;
class World;
enum class TextAlign;
}  // namespace engine

namespace frontend {

class SdlRenderer {
 public:
  SdlRenderer(SDL_Renderer* renderer, engine::Resources& resources);
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  /// Builds the frame for an output of `width` x `height` pixels; returns its hash.
  uint64_t prepare(const engine::World& world, int width, int height);
  /// Clears and draws the prepared frame onto the current render target.
  void draw();
  /// Draws the prepared frame over the last one drawn, redrawing only the parts of the target
  /// where the two differ (software path: the target keeps its pixels between frames). The
  /// whole frame when there was none before, the size changed, or most of it changed.
  void drawChanged();
  /// The process ends right after this renderer: its textures, surfaces and faces are left for
  /// the process end to let go of all at once (the SDL renderer they belong to is too); only
  /// art on its way and the font lookup are still stopped and waited for.
  void leaveToProcessEnd() { leftToProcessEnd_ = true; }
  /// Keeps rasterised SVG sprites in `dir` (created when needed) across launches.
  void setCacheFolder(std::filesystem::path dir) { diskCache_.setFolder(std::move(dir)); }
  /// Reads sprites the data folder does not have from the art shipped in `dir` (never written).
  void setShippedArtFolder(std::filesystem::path dir) { diskCache_.setShippedFolder(std::move(dir)); }
  /// Every picture is made before the frame that shows it (pictures written to files).
  void setWaitForArt(bool wait) { waitForArt_ = wait; }
  /// Art is being rasterised on another thread: frames must go on until it is shown.
  bool artPending() const { return !pendingArt_.empty(); }

  /// Pixels per canvas point of the last prepared frame.
  float pixelScale() const { return scale_; }
  /// Textures alive now (for the log and tests of caching).
  size_t spriteTextureCount() const { return sprites_.size(); }
  size_t textTextureCount() const { return texts_.size(); }
  /// Bytes of pixels held by sprite textures and their stretched copies.
  int64_t spriteBytes() const;

 private:
  struct Batch {
    SDL_Texture* texture = nullptr;
    bool clipped = false;
    SDL_Rect clip{};
    int firstIndex = 0;
    int indexCount = 0;
  };
  struct SpriteTexture {
    SDL_Texture* texture = nullptr;
    float scale = 0;  ///< pixel scale it was rasterised for (PNGs: any)
    bool failed = false;
    uint64_t lastUsed = 0;  ///< frame it was last drawn in
  };
  /// Large art on its way from another thread, for one pixel size.
  struct PendingArt {
    std::future<SDL_Surface*> surface;
    int width = 0, height = 0;
    uint64_t lastAsked = 0;  ///< frame that last drew (or would have drawn) it
  };
  /// A sprite texture stretched once to the pixel size it keeps being drawn at.
  struct Stretched {
    SDL_Texture* texture = nullptr;  ///< null until it has been asked for on two frames running
    uint64_t lastUsed = 0;
  };
  /// A node's rectangle in its own space (left, bottom, right, top).
  struct NodeRect {
    float l, b, r, t;
  };
  /// The pixel size and left edge a sprite was drawn at on one frame (0 x 0 when at several).
  struct DrawnSize {
    uint64_t frame = 0;
    int w = 0, h = 0, x = 0;
    uint64_t since = 0;      ///< first frame of the run of frames at this size and place
    uint64_t firstSeen = 0;  ///< first frame of the run of frames it was drawn in at all
  };
  struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;   ///< the laid-out text, in pixels
    int inkX = 0, inkWidth = 0;  ///< the columns the texture holds (the rest is clear)
    uint64_t lastUsed = 0;
  };
  /// The laid-out size of a text kept off the window (it has no texture), so that telling
  /// whether it shows costs no text layout on the frames after the first.
  struct TextSize {
    int width = 0, height = 0;
    uint64_t lastUsed = 0;
  };

  /// One quad of a drawn frame, from the first that shows: what it draws and the pixels it
  /// may touch. Two frames' quads with the same hash draw the same pixels.
  struct ShownQuad {
    uint64_t hash = 0;
    SDL_Rect box{};
    bool fresh = false;  ///< its texture was made since the last frame drawn: never the same
  };

  void visit(const engine::Node& node, const engine::Affine2D& parentWorld, bool clipped, SDL_Rect clip);
  /// The batch and quad of the last opaque picture that fills the window (quad -1: none).
  std::pair<size_t, int> firstShown() const;
  /// The quads from `firstBatch`/`firstQuad` on, as drawn now.
  void listShown(size_t firstBatch, int firstQuad, std::vector<ShownQuad>& out) const;
  /// The parts of the target where `now` draws other pixels than the last frame drawn.
  void changedAreas(const std::vector<ShownQuad>& now, std::vector<SDL_Rect>& out) const;
  /// Draws from `firstBatch`/`firstQuad` on; with `area`, only inside it (cleared first).
  void drawFrom(size_t firstBatch, int firstQuad, const SDL_Rect* area);
  /// Notes the frame just drawn for the next drawChanged().
  void keepShown(std::vector<ShownQuad>& now);
  /// A texture made here: the next frame drawn treats every quad showing it as new.
  SDL_Texture* made(SDL_Texture* texture);
  void drawBatchAsCopies(const Batch& b, int firstQuad, const SDL_Rect* area = nullptr);
  void drawBatchAsGeometry(const Batch& b, int firstQuad);
  /// The quad from `firstVertex` shows `texture` upright at its own size on whole pixels.
  bool pixelOnPixel(SDL_Texture* texture, int firstVertex) const;
  bool coversWindow(const Batch& b, int quad) const;
  SDL_Texture* stretched(SDL_Texture* base, int w, int h);
  SDL_Texture* makeStretched(SDL_Texture* base, int w, int h);
  /// A texture of `surface` in the quick pixel order (the surface stays the caller's).
  SDL_Texture* spriteTexture(SDL_Surface* surface);
  void forgetTexture(SDL_Texture* texture);
  /// Whether the quad p0..p1 under `m` shows any pixel inside the window (and the clip).
  bool onScreen(const engine::Affine2D& m, engine::Vec2 p0, engine::Vec2 p1, bool clipped, const SDL_Rect& clip) const;
  void addQuad(SDL_Texture* texture, const engine::Affine2D& m, engine::Vec2 p0, engine::Vec2 p1, engine::Vec2 uv0,
               engine::Vec2 uv1, engine::Color color, bool clipped, const SDL_Rect& clip);
  SDL_Texture* sprite(const std::string& path);
  /// How one image's SVG sprite is rasterised: the whole picture at `w` x `h` pixels, of
  /// which only columns `c0` to `c1` are made; its texture is kept under `key`.
  struct SpritePlan {
    std::string key;
    int w = 0, h = 0, c0 = 0, c1 = 0;
    bool plain = true;  ///< the sprite as every other image draws it
  };
  /// The plan for an image of `path` filling `rect` under `m`: a picture drawn larger than
  /// its raster on this frame and the last is made at the drawn size (one picture, not a
  /// raster and a stretched copy); of one reaching past the window's sides only the columns
  /// that show are made.
  SpritePlan planSprite(const std::string& path, const engine::Affine2D& m, const NodeRect& rect, float fill) const;
  /// The texture of a plan that is not plain; null when it cannot be made (drawn plain then).
  SDL_Texture* plannedSprite(const std::string& path, const SpritePlan& plan);
  /// Frees the planned pictures of `path` this frame does not draw: it is drawn plain again.
  void dropPlanned(const std::string& path);
  /// Notes the pixel size and left edge an image of `path` is drawn at this frame.
  void noteDrawnSize(const std::string& path, int w, int h, int x);
  /// Frees the least recently drawn sprites while they hold more than the budget.
  void keepWithinBudget();
  /// The sprites the walk from `node` would draw this frame, in drawing order.
  void collectSprites(const engine::Node& node, const engine::Affine2D& parentWorld, bool clipped, SDL_Rect clip,
                      std::vector<std::string>& out) const;
  /// Before pictures of `wanted` are made: frees sprites this frame does not draw, least
  /// recently drawn first, while the made and the coming ones would hold more than the budget.
  void makeRoomFor(const std::vector<std::string>& wanted);
  /// Frees sprites not drawn for more than `idleFrames` frames, least recently drawn first,
  /// while the held pictures and `coming` bytes of new ones would pass the budget.
  void freeOver(int64_t coming, uint64_t idleFrames);
  /// Frees a sprite's texture and its stretched copies; returns the bytes they held.
  int64_t dropSprite(const std::string& path);
  /// The SVG at `w` x `h`, also written to `kept`; with `freeWhenKept`, pixels that reached
  /// the disk are freed at once (null) and the texture is read from the file. With `cancel`
  /// (the art thread), made in bands and given up between two of them once it is set: then
  /// null, and nothing is written to the disk cache.
  static SDL_Surface* rasteriseSvg(const engine::SpriteInfo& info, int w, int h,
                                   const std::optional<SpriteDiskCache::Slot>& kept, bool freeWhenKept,
                                   const std::atomic<bool>* cancel);
  /// The SVG's texture at `w` x `h`: from disk, made here, or (large art) from another
  /// thread; `waiting` while it is still being made there, not `loaded` when it cannot be.
  SDL_Texture* svgTexture(const std::string& path, const engine::SpriteInfo& info, int w, int h, bool& waiting,
                          bool& loaded);
  /// The texture of a kept file, read in bands straight into it; null when the file is no good.
  SDL_Texture* keptTexture(const SpriteDiskCache::Slot& slot);
  /// The texture of `surface`, which is freed.
  SDL_Texture* surfaceTexture(SDL_Surface* surface);
  SDL_Texture* softDot();
  /// The texture of `s` as laid out under `key` (textKey of the same).
  const TextTexture* text(const std::string& key, const std::string& s, int pixelSize, bool bold, int wrapPixels,
                          int align);
  static std::string textKey(const std::string& s, int pixelSize, bool bold, int wrapPixels, int align);
  /// Whether the text laid out in `rect` under `m` may show any pixel: its texture's size when
  /// it is made, else a generous bound from the font, so a label off the window is never made.
  bool textMayShow(const std::string& key, const std::string& s, int pixelSize, bool bold, int wrapPixels,
                   engine::TextAlign align, const engine::Affine2D& m, const NodeRect& rect, bool clipped,
                   const SDL_Rect& clip);
  _TTF_Font* font(int pixelSize, bool bold);
  /// The font file for bold (display) or regular (body) text, looked up once.
  const std::string& fontFile(bool bold);
  engine::Affine2D canvasToPixels() const;

  SDL_Renderer* renderer_;
  engine::Resources& resources_;
  int width_ = 0, height_ = 0;
  float scale_ = 1;
  uint64_t frame_ = 0;
  uint64_t hash_ = 0;

  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<Batch> batches_;
  std::vector<ShownQuad> shown_;  ///< the last frame drawn
  int shownWidth_ = 0, shownHeight_ = 0;
  std::vector<SDL_Texture*> fresh_;  ///< textures made since the last frame drawn

  std::map<std::string, SpriteTexture> sprites_;
  std::map<SDL_Texture*, bool> opaque_;  ///< sprite textures with no see-through pixel
  std::map<std::tuple<SDL_Texture*, int, int>, Stretched> stretched_;
  std::map<std::string, TextTexture> texts_;
  std::map<std::string, TextSize> textSizes_;
  std::map<std::string, std::pair<DrawnSize, DrawnSize>> drawn_;  ///< per sprite: the last frame, the one before
  std::map<std::pair<int, bool>, _TTF_Font*> fonts_;
  SDL_Texture* softDot_ = nullptr;
  bool fontMissingLogged_ = false;
  std::string displayFile_, bodyFile_;
  bool fontLooked_[2] = {false, false};
  SpriteDiskCache diskCache_;
  std::map<std::string, PendingArt> pendingArt_;
  std::atomic<bool> closing_{false};  ///< the art thread gives up its picture at the next band
  bool leftToProcessEnd_ = false;
  bool waitForArt_ = false;
  bool software_ = false;  ///< SDL's software renderer: upright quads go as blits, far cheaper than triangles
  // Sprite pixel formats in the render target's own channel order: SDL's quick blitters
  // take only those, and opaque art without an alpha channel fades with the quick one too.
  Uint32 alphaFormat_ = SDL_PIXELFORMAT_ARGB8888;
  Uint32 opaqueFormat_ = SDL_PIXELFORMAT_RGB888;
};

}  // namespace frontend
