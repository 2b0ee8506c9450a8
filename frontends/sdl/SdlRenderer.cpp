#include "frontends/sdl/SdlRenderer.h"

#include "frontends/sdl/BandedSvg.h"
#include "frontends/sdl/FontLookup.h"
#include "frontends/sdl/ImageLibrary.h"
#include "frontends/sdl/TextLibrary.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/Engine.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/core/Log.h"
#include "engine/platform/ThreadPriority.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace frontend {
namespace {

constexpr int kMaxTextureSide = 4096;
// Text textures not drawn for this many frames are freed (a countdown makes a new one a second).
constexpr uint64_t kTextKeepFrames = 120;
// Stretched copies go sooner: one that pays off is drawn every frame, and a slow zoom of a
// big picture would otherwise leave a trail of window-sized copies.
constexpr uint64_t kStretchedKeepFrames = 8;
// Sprite textures not drawn for this many frames are freed: a round's windows and the home
// screen's pages need not stay in memory through the whole round (about ten seconds of motion).
constexpr uint64_t kSpriteKeepFrames = 600;
// Past this many windows' worth of sprite pixels (counting art on its way), sprites not
// drawn in the last two frames go: the screen left behind at a scene change makes room for
// the next one's pictures before they arrive, not half a second later.
constexpr int64_t kSpriteBudgetWindows = 2;
constexpr uint64_t kSpriteBudgetKeepFrames = 2;
// A picture drawn at one size and place for this many frames (a fifth of a second) is made
// at that size; a pulse or a slide passes through sizes faster than that.
constexpr uint64_t kSteadyFrames = 12;
const SDL_Color kBackground{18, 24, 38, 255};

int64_t textureBytes(SDL_Texture* texture) {
  int w = 0, h = 0;
  if (!texture || SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0) return 0;
  return 4 * static_cast<int64_t>(w) * h;
}

// The pixel bounds of the rectangle p0..p1 under `m` (its four corners transformed).
struct Bounds {
  float x0, y0, x1, y1;
};
Bounds boundsOf(const engine::Affine2D& m, engine::Vec2 p0, engine::Vec2 p1) {
  const engine::Vec2 pts[4] = {m.apply({p0.x, p0.y}), m.apply({p1.x, p0.y}), m.apply({p1.x, p1.y}),
                               m.apply({p0.x, p1.y})};
  Bounds out{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
  for (const auto& p : pts) {
    out.x0 = std::min(out.x0, p.x);
    out.x1 = std::max(out.x1, p.x);
    out.y0 = std::min(out.y0, p.y);
    out.y1 = std::max(out.y1, p.y);
  }
  return out;
}

// A quad's four corners (TL, TR, BR, BL) make an upright rectangle: no turn, no shear.
bool upright(const SDL_Vertex* v) {
  return v[0].position.y == v[1].position.y && v[1].position.x == v[2].position.x &&
         v[2].position.y == v[3].position.y && v[3].position.x == v[0].position.x;
}

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// FNV-1a over raw bytes.
void mixHash(uint64_t& h, const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    h ^= p[i];
    h *= 1099511628211ULL;
  }
}

// Every pixel fully opaque (any 32-bit format with an alpha channel; none means opaque).
bool isOpaque(SDL_Surface* s) {
  if (!s->format->Amask) return true;
  if (s->format->BytesPerPixel != 4 || SDL_MUSTLOCK(s)) return false;
  for (int y = 0; y < s->h; ++y) {
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] & s->format->Amask) != s->format->Amask) return false;
  }
  return true;
}

bool clipsChildren(const engine::Node& node) {
  for (const auto& c : node.components())
    if (auto* view = dynamic_cast<const engine::ScrollView*>(c.get()); view && view->enabled() && view->clipping())
      return true;
  return false;
}

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect r;
  if (!SDL_IntersectRect(&a, &b, &r)) r = {a.x, a.y, 0, 0};
  return r;
}

// A scroll view (upright) narrows what its children may draw to the pixel bounds of its rect.
void narrowClip(const engine::Affine2D& world, float l, float b, float r, float t, bool& clipped, SDL_Rect& clip) {
  const Bounds px = boundsOf(world, {l, b}, {r, t});
  const SDL_Rect own{static_cast<int>(std::floor(px.x0)), static_cast<int>(std::floor(px.y0)),
                     static_cast<int>(std::ceil(px.x1 - px.x0)), static_cast<int>(std::ceil(px.y1 - px.y0))};
  clip = clipped ? intersect(clip, own) : own;
  clipped = true;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, engine::Resources& resources)
    : renderer_(renderer), resources_(resources) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  if (software_) {
    Uint32 target = SDL_PIXELFORMAT_UNKNOWN;
    if (SDL_Texture* t = SDL_GetRenderTarget(renderer_)) {
      SDL_QueryTexture(t, &target, nullptr, nullptr, nullptr);
    } else if (SDL_Window* w = SDL_RenderGetWindow(renderer_)) {
      target = SDL_GetWindowPixelFormat(w);
    }
    if (target == SDL_PIXELFORMAT_ABGR8888 || target == SDL_PIXELFORMAT_BGR888) {
      alphaFormat_ = SDL_PIXELFORMAT_ABGR8888;
      opaqueFormat_ = SDL_PIXELFORMAT_BGR888;
    }
  }
}

SdlRenderer::~SdlRenderer() {
  // Art still on its way is given up at its next band (a half-made picture is never written
  // to the disk cache), waited for and dropped.
  closing_ = true;
  if (leftToProcessEnd_) {
    // The font lookup thread is still waited for: fontconfig may be writing its own cache.
    closeFontLookup();
    return;
  }
  for (auto& [path, art] : pendingArt_)
    if (SDL_Surface* surface = art.surface.get()) SDL_FreeSurface(surface);
  for (auto& [key, s] : stretched_)
    if (s.texture) SDL_DestroyTexture(s.texture);
  for (auto& [path, s] : sprites_)
    if (s.texture) SDL_DestroyTexture(s.texture);
  for (auto& [key, t] : texts_) SDL_DestroyTexture(t.texture);
  for (auto& [key, f] : fonts_) typeset::closeFont(f);
  closeFontLookup();
  if (softDot_) SDL_DestroyTexture(softDot_);
}

engine::Affine2D SdlRenderer::canvasToPixels() const {
  // Canvas: origin at the centre, y up; pixels: origin top left, y down.
  return {scale_, 0, 0, -scale_, static_cast<float>(width_) * 0.5f, static_cast<float>(height_) * 0.5f};
}

uint64_t SdlRenderer::prepare(const engine::World& world, int width, int height) {
  ++frame_;
  if (width != width_ || height != height_) {
    width_ = width;
    height_ = height;
    scale_ = static_cast<float>(height) / engine::kCanvasHeight;
    diskCache_.useWindowSize(width_, height_);
  }
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  hash_ = 1469598103934665603ULL;
  mixHash(hash_, &width_, sizeof width_);
  mixHash(hash_, &height_, sizeof height_);

  const engine::Affine2D toPixels = canvasToPixels();
  const SDL_Rect full{0, 0, width_, height_};
  // The pictures this frame shows are known before any of them is made: a screen just left
  // behind gives up its art first, so two screens' art is never held at once.
  std::vector<std::string> wanted;
  for (const engine::Node* root : world.roots()) collectSprites(*root, toPixels, false, full, wanted);
  makeRoomFor(wanted);
  for (const engine::Node* root : world.roots()) visit(*root, toPixels, false, full);

  for (const Batch& b : batches_) {
    // The texture pointer's own bits go into the hash.
    // NOLINTNEXTLINE(bugprone-sizeof-expression)
    mixHash(hash_, &b.texture, sizeof b.texture);
    mixHash(hash_, &b.clip, sizeof b.clip);
  }
  mixHash(hash_, vertices_.data(), vertices_.size() * sizeof(SDL_Vertex));

  std::erase_if(stretched_, [this](auto& entry) {
    if (frame_ - entry.second.lastUsed <= kStretchedKeepFrames) return false;
    if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
    return true;
  });
  std::erase_if(texts_, [this](auto& entry) {
    if (frame_ - entry.second.lastUsed <= kTextKeepFrames) return false;
    SDL_DestroyTexture(entry.second.texture);
    return true;
  });
  std::erase_if(textSizes_, [this](auto& entry) { return frame_ - entry.second.lastUsed > kTextKeepFrames; });
  // Art that arrived for a picture no longer on screen is dropped: nothing waits for it.
  for (auto it = pendingArt_.begin(); it != pendingArt_.end();) {
    PendingArt& art = it->second;
    if (art.lastAsked == frame_ || art.surface.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      ++it;
      continue;
    }
    if (SDL_Surface* made = art.surface.get()) SDL_FreeSurface(made);
    it = pendingArt_.erase(it);
  }
  std::erase_if(drawn_, [this](const auto& entry) { return entry.second.first.frame + 1 < frame_; });
  std::erase_if(sprites_, [this](auto& entry) {
    if (!entry.second.texture || frame_ - entry.second.lastUsed <= kSpriteKeepFrames) return false;
    forgetTexture(entry.second.texture);
    SDL_DestroyTexture(entry.second.texture);
    return true;
  });
  keepWithinBudget();
  return hash_;
}

void SdlRenderer::visit(const engine::Node& node, const engine::Affine2D& parentWorld, bool clipped, SDL_Rect clip) {
  if (!node.activeSelf() || node.destroyPending()) return;
  const engine::Affine2D world = parentWorld * node.localMatrix();
  float l, b, r, t;
  node.localRect(l, b, r, t);

  if (clipsChildren(node)) narrowClip(world, l, b, r, t, clipped, clip);

  engine::Color color = node.color();
  if (const auto* button = node.getComponent<engine::Button>(); button && button->pressed() && button->interactable()) {
    // A held button darkens a little, so a tap is felt before it is released.
    color.r *= 0.82f;
    color.g *= 0.82f;
    color.b *= 0.82f;
  }
  if (const auto* image = node.getComponent<engine::Image>(); image && image->enabled() && color.a > 0) {
    SDL_Texture* tex = nullptr;
    const float fill = image->fillAmount();
    // A picture wholly off the window (a home page beside the one shown, a card flown out)
    // is not drawn, and its texture is not made or kept for it.
    bool drawable = fill > 0 && onScreen(world, {l, t}, {l + (r - l) * fill, b}, clipped, clip);
    float left = l, right = l + (r - l) * fill;
    engine::Vec2 uv1{fill, 1};
    if (drawable && !image->sprite().empty()) {
      const std::string& path = image->sprite();
      const SpritePlan plan = planSprite(path, world, {l, b, r, t}, fill);
      if (SDL_Texture* made = plan.plain ? nullptr : plannedSprite(path, plan)) {
        tex = made;
        left = l + (r - l) * static_cast<float>(plan.c0) / static_cast<float>(plan.w);
        right = l + (r - l) * static_cast<float>(plan.c1) / static_cast<float>(plan.w);
        uv1 = {1, 1};
      } else {
        tex = sprite(path);
      }
      const Bounds px = boundsOf(world, {l, t}, {r, b});
      const bool straight = world.b == 0 && world.c == 0;
      noteDrawnSize(path, straight ? static_cast<int>(std::lround(px.x1 - px.x0)) : 0,
                    straight ? static_cast<int>(std::lround(px.y1 - px.y0)) : 0, static_cast<int>(std::lround(px.x0)));
      drawable = tex != nullptr;  // a missing sprite draws nothing (logged once by the resources)
    }
    if (drawable) addQuad(tex, world, {left, t}, {right, b}, {0, 0}, uv1, color, clipped, clip);
  }

  if (const auto* text = node.getComponent<engine::Text>();
      text && text->enabled() && color.a > 0 && !text->text().empty()) {
    const int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(text->fontSize()) * scale_)));
    const int wrap = r - l > 1 ? static_cast<int>(std::lround((r - l) * scale_)) : 0;
    const int align = static_cast<int>(text->alignment());
    const std::string key = textKey(text->text(), px, text->bold(), wrap, align);
    // A label wholly off the window (the home pages beside the one shown) gets no texture.
    const bool shows =
        textMayShow(key, text->text(), px, text->bold(), wrap, text->alignment(), world, {l, b, r, t}, clipped, clip);
    if (const TextTexture* tt = shows ? this->text(key, text->text(), px, text->bold(), wrap, align) : nullptr) {
      const float w = static_cast<float>(tt->width) / scale_;
      const float h = static_cast<float>(tt->height) / scale_;
      float x0 = (l + r) * 0.5f - w * 0.5f;
      if (text->alignment() == engine::TextAlign::Left) x0 = l;
      if (text->alignment() == engine::TextAlign::Right) x0 = r - w;
      const float y0 = (b + t) * 0.5f - h * 0.5f;
      const float inkX0 = x0 + static_cast<float>(tt->inkX) / scale_;
      const float inkW = static_cast<float>(tt->inkWidth) / scale_;
      addQuad(tt->texture, world, {inkX0, y0 + h}, {inkX0 + inkW, y0}, {0, 0}, {1, 1}, color, clipped, clip);
    }
  }

  if (const auto* emitter = node.getComponent<engine::ParticleEmitter>(); emitter && emitter->enabled()) {
    const std::string& spritePath = emitter->settings().sprite;
    SDL_Texture* tex = spritePath.empty() ? softDot() : sprite(spritePath);
    if (tex) {
      for (const engine::Particle& p : emitter->particles()) {
        if (p.size <= 0 || p.color.a <= 0) continue;
        const float rad = p.rotation * engine::kDegToRad;
        const float c = std::cos(rad), s = std::sin(rad);
        const engine::Affine2D local{c, s, -s, c, p.position.x, p.position.y};
        const float half = p.size * 0.5f;
        addQuad(tex, world * local, {-half, half}, {half, -half}, {0, 0}, {1, 1}, p.color, clipped, clip);
      }
    }
  }

  for (const engine::Node* child : node.children()) visit(*child, world, clipped, clip);
}

void SdlRenderer::collectSprites(const engine::Node& node, const engine::Affine2D& parentWorld, bool clipped,
                                 SDL_Rect clip, std::vector<std::string>& out) const {
  // The same walk as visit(), down to which pictures it would draw, without drawing.
  if (!node.activeSelf() || node.destroyPending()) return;
  const engine::Affine2D world = parentWorld * node.localMatrix();
  float l, b, r, t;
  node.localRect(l, b, r, t);
  if (clipsChildren(node)) narrowClip(world, l, b, r, t, clipped, clip);
  if (const auto* image = node.getComponent<engine::Image>();
      image && image->enabled() && node.color().a > 0 && !image->sprite().empty()) {
    const float fill = image->fillAmount();
    if (fill > 0 && onScreen(world, {l, t}, {l + (r - l) * fill, b}, clipped, clip))
      out.push_back(planSprite(image->sprite(), world, {l, b, r, t}, fill).key);
  }
  if (const auto* emitter = node.getComponent<engine::ParticleEmitter>();
      emitter && emitter->enabled() && !emitter->settings().sprite.empty())
    out.push_back(emitter->settings().sprite);
  for (const engine::Node* child : node.children()) collectSprites(*child, world, clipped, clip, out);
}

int64_t SdlRenderer::spriteBytes() const {
  int64_t held = 0;
  for (const auto& [path, entry] : sprites_) held += textureBytes(entry.texture);
  for (const auto& [key, s] : stretched_) held += textureBytes(s.texture);
  return held;
}

SdlRenderer::SpritePlan SdlRenderer::planSprite(const std::string& path, const engine::Affine2D& m,
                                                const NodeRect& rect, float fill) const {
  SpritePlan plan;
  plan.key = path;
  const engine::SpriteInfo* info = resources_.sprite(path);
  if (!info || info->format != engine::SpriteInfo::Format::Svg || fill < 1 || m.b != 0 || m.c != 0 || m.a <= 0)
    return plan;
  plan.w = std::clamp(static_cast<int>(std::lround(info->size.x * scale_)), 1, kMaxTextureSide);
  plan.h = std::clamp(static_cast<int>(std::lround(info->size.y * scale_)), 1, kMaxTextureSide);
  const Bounds px = boundsOf(m, {rect.l, rect.t}, {rect.r, rect.b});
  const int dw = static_cast<int>(std::lround(px.x1 - px.x0)), dh = static_cast<int>(std::lround(px.y1 - px.y0));
  // Only a size and place it has kept since it appeared, or for a while after it last
  // changed: a picture in motion (a pulsing button, a page sliding in) keeps its one raster
  // and is not made again at every size it passes through.
  const auto seen = drawn_.find(path);
  if (seen == drawn_.end()) return plan;
  const DrawnSize& last = seen->second.first.frame == frame_ ? seen->second.second : seen->second.first;
  if (last.frame + 1 != frame_ || last.w != dw || last.h != dh || last.x != static_cast<int>(std::lround(px.x0)) ||
      (last.since != last.firstSeen && frame_ - last.since < kSteadyFrames))
    return plan;
  // Drawn larger in the same shape: made at that size, as SDL_image makes it (its scale
  // is the smaller of the two sides'), and never wider or taller than the window.
  const double s = std::min(dw / static_cast<double>(info->size.x), dh / static_cast<double>(info->size.y));
  const bool sameShape = std::ceil(info->size.x * s - 1e-6) == dw && std::ceil(info->size.y * s - 1e-6) == dh;
  if (dw > plan.w && dh > plan.h && sameShape && dw <= width_ && dh <= height_) {
    plan.w = dw;
    plan.h = dh;
    plan.plain = false;
  }
  plan.c1 = plan.w;
  // Reaching past the window's sides: the columns that show, and one more on each side for
  // the smoothing at the edge.
  if (px.x0 < 0 || px.x1 > static_cast<float>(width_)) {
    const float perColumn = (px.x1 - px.x0) / static_cast<float>(plan.w);
    const int c0 = std::max(0, static_cast<int>(std::floor(-px.x0 / perColumn)) - 1);
    const int c1 = std::min(plan.w, static_cast<int>(std::ceil((static_cast<float>(width_) - px.x0) / perColumn)) + 1);
    if (c1 > c0 && (c1 - c0) * 4 <= plan.w * 3) {
      plan.c0 = c0;
      plan.c1 = c1;
      plan.plain = false;
    }
  }
  // Large art stays with the plain path, which makes it on the art thread.
  if (plan.plain || static_cast<int64_t>(plan.c1 - plan.c0) * plan.h * 4 >= static_cast<int64_t>(width_) * height_) {
    plan.plain = true;
    plan.key = path;
    return plan;
  }
  plan.key = path + '\x1f' + std::to_string(plan.w) + "x" + std::to_string(plan.h) + ":" + std::to_string(plan.c0) +
             "-" + std::to_string(plan.c1);
  return plan;
}

SDL_Texture* SdlRenderer::plannedSprite(const std::string& path, const SpritePlan& plan) {
  SpriteTexture& entry = sprites_[plan.key];
  entry.lastUsed = frame_;
  if (entry.failed) return nullptr;
  if (entry.texture) return entry.texture;
  const engine::SpriteInfo* info = resources_.sprite(path);
  if (!info) return nullptr;
  std::ifstream in(info->file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  SDL_Surface* surface = rasteriseSvgColumns(text, plan.w, plan.h, plan.c0, plan.c1);
  entry.texture = surface ? surfaceTexture(surface) : nullptr;
  if (!entry.texture) {
    entry.failed = true;  // drawn plain from now on
    return nullptr;
  }
  SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
  entry.scale = scale_;
  // The plain picture (and its stretched copy) is not held beside this one unless another
  // image still draws it this frame.
  if (auto it = sprites_.find(path); it != sprites_.end() && it->second.texture && it->second.lastUsed != frame_)
    dropSprite(path);
  return entry.texture;
}

void SdlRenderer::dropPlanned(const std::string& path) {
  const std::string prefix = path + '\x1f';
  std::vector<std::string> idle;
  for (auto it = sprites_.lower_bound(prefix); it != sprites_.end() && it->first.starts_with(prefix); ++it)
    if (it->second.texture && it->second.lastUsed != frame_) idle.push_back(it->first);
  for (const std::string& key : idle) dropSprite(key);
}

void SdlRenderer::noteDrawnSize(const std::string& path, int w, int h, int x) {
  auto& [last, before] = drawn_[path];
  if (last.frame != frame_) {
    before = last;
    const bool drawnBefore = before.frame != 0 && before.frame + 1 == frame_;
    const bool same = drawnBefore && before.w == w && before.h == h && before.x == x && w > 0;
    last = {frame_, w, h, x, same ? before.since : frame_, drawnBefore ? before.firstSeen : frame_};
  } else if (last.w != w || last.h != h || last.x != x) {
    // At several sizes or places: none of them is made for.
    last = {frame_, 0, 0, 0, frame_, std::min(last.firstSeen, frame_ - 1)};
  }
}

void SdlRenderer::makeRoomFor(const std::vector<std::string>& wanted) {
  // Pictures still to be made this frame, by their pixel size; the ones at hand are marked
  // as drawn now, so only pictures this frame does not show can go.
  int64_t coming = 0;
  for (const std::string& path : wanted) {
    if (auto it = sprites_.find(path); it != sprites_.end()) {
      if (it->second.failed || (it->second.texture && it->second.scale == scale_)) {
        it->second.lastUsed = frame_;
        continue;
      }
    }
    if (pendingArt_.count(path)) continue;  // counted with the art on its way
    // A planned picture is counted at its whole sprite's size: a little more than it holds.
    if (const engine::SpriteInfo* info = resources_.sprite(path.substr(0, path.find('\x1f'))))
      coming += 4 * static_cast<int64_t>(std::lround(info->size.x * scale_)) * std::lround(info->size.y * scale_);
  }
  if (coming > 0) freeOver(coming, 0);
}

void SdlRenderer::freeOver(int64_t coming, uint64_t idleFrames) {
  const int64_t budget = kSpriteBudgetWindows * 4 * static_cast<int64_t>(width_) * height_;
  int64_t held = coming;
  std::vector<std::pair<uint64_t, std::string>> idle;
  for (const auto& [path, entry] : sprites_) {
    held += textureBytes(entry.texture);
    if (entry.texture && frame_ - entry.lastUsed > idleFrames) idle.emplace_back(entry.lastUsed, path);
  }
  for (const auto& [key, s] : stretched_) held += textureBytes(s.texture);
  for (const auto& [path, art] : pendingArt_) held += 4 * static_cast<int64_t>(art.width) * art.height;
  if (held <= budget) return;
  std::sort(idle.begin(), idle.end());
  for (const auto& [used, path] : idle) {
    if (held <= budget) break;
    held -= dropSprite(path);
  }
}

int64_t SdlRenderer::dropSprite(const std::string& path) {
  SpriteTexture& entry = sprites_[path];
  int64_t bytes = textureBytes(entry.texture);
  for (const auto& [key, s] : stretched_)
    if (std::get<0>(key) == entry.texture) bytes += textureBytes(s.texture);
  forgetTexture(entry.texture);
  SDL_DestroyTexture(entry.texture);
  sprites_.erase(path);
  return bytes;
}

bool SdlRenderer::textMayShow(const std::string& key, const std::string& s, int pixelSize, bool bold, int wrapPixels,
                              engine::TextAlign align, const engine::Affine2D& m, const NodeRect& rect, bool clipped,
                              const SDL_Rect& clip) {
  int w = 0, h = 0;
  if (const auto it = texts_.find(key); it != texts_.end()) {
    w = it->second.width;
    h = it->second.height;
  } else if (const auto sized = textSizes_.find(key); sized != textSizes_.end()) {
    sized->second.lastUsed = frame_;
    w = sized->second.width;
    h = sized->second.height;
  } else {
    _TTF_Font* f = font(pixelSize, bold);
    // Without a size, text() is left to make (or fail to make) the texture as before.
    if (!f || !typeset::size(f, s.c_str(), &w, &h)) return true;
    if (wrapPixels > 0) {
      // Broken at words, a paragraph takes at most twice the lines of an even cut, plus its
      // own line breaks, and at most the wrap width.
      const int lines = 2 * (w / wrapPixels + 1) + static_cast<int>(std::count(s.begin(), s.end(), '\n'));
      w = std::min(w, wrapPixels);
      h = lines * typeset::lineSkip(f);
    }
    textSizes_[key] = TextSize{w, h, frame_};
  }
  // A margin of one letter on every side: even digits and substituted forms run a little wider.
  const float cw = static_cast<float>(w) / scale_, ch = static_cast<float>(h) / scale_;
  const float margin = static_cast<float>(pixelSize) / scale_;
  float x0 = (rect.l + rect.r) * 0.5f - cw * 0.5f;
  if (align == engine::TextAlign::Left) x0 = rect.l;
  if (align == engine::TextAlign::Right) x0 = rect.r - cw;
  const float y0 = (rect.b + rect.t) * 0.5f - ch * 0.5f;
  return onScreen(m, {x0 - margin, y0 + ch + margin}, {x0 + cw + margin, y0 - margin}, clipped, clip);
}

bool SdlRenderer::onScreen(const engine::Affine2D& m, engine::Vec2 p0, engine::Vec2 p1, bool clipped,
                           const SDL_Rect& clip) const {
  const Bounds px = boundsOf(m, p0, p1);
  float left = 0, top = 0, right = static_cast<float>(width_), bottom = static_cast<float>(height_);
  if (clipped) {
    left = std::max(left, static_cast<float>(clip.x));
    top = std::max(top, static_cast<float>(clip.y));
    right = std::min(right, static_cast<float>(clip.x + clip.w));
    bottom = std::min(bottom, static_cast<float>(clip.y + clip.h));
  }
  return px.x1 > left && px.x0 < right && px.y1 > top && px.y0 < bottom;
}

void SdlRenderer::addQuad(SDL_Texture* texture, const engine::Affine2D& m, engine::Vec2 p0, engine::Vec2 p1,
                          engine::Vec2 uv0, engine::Vec2 uv1, engine::Color color, bool clipped, const SDL_Rect& clip) {
  // p0 is the top-left corner in the node's space (y up), p1 the bottom-right one.
  const SDL_Color c{channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
  const engine::Vec2 pts[4] = {m.apply({p0.x, p0.y}), m.apply({p1.x, p0.y}), m.apply({p1.x, p1.y}),
                               m.apply({p0.x, p1.y})};
  const engine::Vec2 uvs[4] = {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}};
  const int base = static_cast<int>(vertices_.size());
  for (int i = 0; i < 4; ++i) vertices_.push_back({{pts[i].x, pts[i].y}, c, {uvs[i].x, uvs[i].y}});
  for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);

  const bool sameBatch = !batches_.empty() && batches_.back().texture == texture &&
                         batches_.back().clipped == clipped &&
                         (!clipped || std::memcmp(&batches_.back().clip, &clip, sizeof clip) == 0);
  if (sameBatch) {
    batches_.back().indexCount += 6;
  } else {
    batches_.push_back({texture, clipped, clip, static_cast<int>(indices_.size()) - 6, 6});
  }
}

std::pair<size_t, int> SdlRenderer::firstShown() const {
  // Every pixel costs in software, and on OpenGL drawn by the CPU as much: drawing starts at
  // the last opaque picture that fills the window (the table, a full-screen background), as
  // nothing drawn before it would show, not even the clear.
  for (size_t i = batches_.size(); i-- > 0;)
    for (int q = batches_[i].indexCount / 6; q-- > 0;)
      if (coversWindow(batches_[i], q)) return {i, q};
  return {0, -1};
}

void SdlRenderer::draw() {
  const auto [firstBatch, firstQuad] = firstShown();
  drawFrom(firstBatch, firstQuad, nullptr);
  // Only the software path draws the next frame over this one.
  std::vector<ShownQuad> now;
  if (software_) listShown(firstBatch, firstQuad, now);
  keepShown(now);
}

void SdlRenderer::drawChanged() {
  if (!software_ || shown_.empty() || shownWidth_ != width_ || shownHeight_ != height_) {
    draw();
    return;
  }
  const auto [firstBatch, firstQuad] = firstShown();
  std::vector<ShownQuad> now;
  listShown(firstBatch, firstQuad, now);
  std::vector<SDL_Rect> areas;
  changedAreas(now, areas);
  int64_t changed = 0;
  for (const SDL_Rect& a : areas) changed += static_cast<int64_t>(a.w) * a.h;
  // Past about half the window, one pass over everything costs less than a pass per part.
  if (2 * changed > static_cast<int64_t>(width_) * height_) {
    drawFrom(firstBatch, firstQuad, nullptr);
  } else {
    for (const SDL_Rect& a : areas) drawFrom(firstBatch, firstQuad, &a);
  }
  keepShown(now);
}

void SdlRenderer::keepShown(std::vector<ShownQuad>& now) {
  // Drawn now, a new texture's quads are as on screen: the next frame may keep them.
  for (ShownQuad& q : now) q.fresh = false;
  shown_.swap(now);
  shownWidth_ = width_;
  shownHeight_ = height_;
  fresh_.clear();
}

SDL_Texture* SdlRenderer::made(SDL_Texture* texture) {
  if (texture) fresh_.push_back(texture);
  return texture;
}

namespace {

// The pixels a quad may touch: its corners' bounds, widened for the blit's rounding and the
// smoothing at its edges.
SDL_Rect quadBox(const SDL_Vertex* v) {
  // Art far off the window is held to a range the casts keep; a corner that is not a number
  // at all could be anywhere, so the quad is taken to touch everything.
  constexpr float kFar = 1 << 20;
  for (int i = 0; i < 4; ++i)
    if (!std::isfinite(v[i].position.x) || !std::isfinite(v[i].position.y))
      return {static_cast<int>(-kFar), static_cast<int>(-kFar), static_cast<int>(2 * kFar), static_cast<int>(2 * kFar)};
  float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, v[i].position.x);
    x1 = std::max(x1, v[i].position.x);
    y0 = std::min(y0, v[i].position.y);
    y1 = std::max(y1, v[i].position.y);
  }
  const int l = static_cast<int>(std::floor(std::clamp(x0, -kFar, kFar))) - 2;
  const int t = static_cast<int>(std::floor(std::clamp(y0, -kFar, kFar))) - 2;
  const int r = static_cast<int>(std::ceil(std::clamp(x1, -kFar, kFar))) + 2;
  const int b = static_cast<int>(std::ceil(std::clamp(y1, -kFar, kFar))) + 2;
  return {l, t, r - l, b - t};
}

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect u;
  SDL_UnionRect(&a, &b, &u);
  return u;
}

int64_t area(const SDL_Rect& r) { return static_cast<int64_t>(r.w) * r.h; }

}  // namespace

void SdlRenderer::listShown(size_t firstBatch, int firstQuad, std::vector<ShownQuad>& out) const {
  const SDL_Rect window{0, 0, width_, height_};
  for (size_t i = firstBatch; i < batches_.size(); ++i) {
    const Batch& b = batches_[i];
    const bool fresh = b.texture && std::find(fresh_.begin(), fresh_.end(), b.texture) != fresh_.end();
    for (int q = i == firstBatch ? std::max(firstQuad, 0) : 0; q < b.indexCount / 6; ++q) {
      const SDL_Vertex* v = vertices_.data() + indices_[static_cast<size_t>(b.firstIndex) + static_cast<size_t>(q) * 6];
      ShownQuad s;
      s.fresh = fresh;
      s.hash = 1469598103934665603ULL;
      // NOLINTNEXTLINE(bugprone-sizeof-expression): the texture pointer's own bits
      mixHash(s.hash, &b.texture, sizeof b.texture);
      mixHash(s.hash, &b.clipped, sizeof b.clipped);
      if (b.clipped) mixHash(s.hash, &b.clip, sizeof b.clip);
      mixHash(s.hash, v, 4 * sizeof(SDL_Vertex));
      const SDL_Rect box = quadBox(v);
      const SDL_Rect& bound = b.clipped ? b.clip : window;
      if (!SDL_IntersectRect(&box, &bound, &s.box)) s.box = {0, 0, 0, 0};
      out.push_back(s);
    }
  }
}

void SdlRenderer::changedAreas(const std::vector<ShownQuad>& now, std::vector<SDL_Rect>& out) const {
  // Each quad of this frame is paired with the same quad of the last one (the k-th of a kind
  // with the k-th). Quads left unpaired changed; of the paired ones, those not in the longest
  // run kept in the same order moved in front of or behind others. Outside their pixels,
  // every pixel is drawn by the same quads in the same order as before.
  std::vector<std::pair<uint64_t, int>> last;
  last.reserve(shown_.size());
  for (size_t i = 0; i < shown_.size(); ++i) last.emplace_back(shown_[i].hash, static_cast<int>(i));
  std::sort(last.begin(), last.end());
  std::vector<int> pairedWith(now.size(), -1);
  std::vector<bool> lastPaired(shown_.size(), false);
  for (size_t i = 0; i < now.size(); ++i) {
    if (now[i].fresh) continue;
    auto it = std::lower_bound(last.begin(), last.end(), std::make_pair(now[i].hash, -1));
    while (it != last.end() && it->first == now[i].hash && it->second < 0) ++it;
    if (it == last.end() || it->first != now[i].hash) continue;
    pairedWith[i] = it->second;
    lastPaired[static_cast<size_t>(it->second)] = true;
    it->second = -1;  // taken
  }
  // The longest run of paired quads whose old places rise (patience sorting).
  std::vector<int> tails, tailAt, before(now.size(), -1);
  for (size_t i = 0; i < now.size(); ++i) {
    if (pairedWith[i] < 0) continue;
    const auto pos = static_cast<size_t>(std::lower_bound(tails.begin(), tails.end(), pairedWith[i]) - tails.begin());
    if (pos == tails.size()) {
      tails.push_back(pairedWith[i]);
      tailAt.push_back(static_cast<int>(i));
    } else {
      tails[pos] = pairedWith[i];
      tailAt[pos] = static_cast<int>(i);
    }
    before[i] = pos > 0 ? tailAt[pos - 1] : -1;
  }
  std::vector<bool> kept(now.size(), false);
  for (int i = tailAt.empty() ? -1 : tailAt.back(); i >= 0; i = before[static_cast<size_t>(i)])
    kept[static_cast<size_t>(i)] = true;

  std::vector<SDL_Rect> parts;
  auto add = [&parts](const SDL_Rect& r) {
    if (r.w > 0 && r.h > 0) parts.push_back(r);
  };
  for (size_t i = 0; i < now.size(); ++i)
    if (!kept[i]) {
      add(now[i].box);
      if (pairedWith[i] >= 0) lastPaired[static_cast<size_t>(pairedWith[i])] = false;
    }
  for (size_t i = 0; i < shown_.size(); ++i)
    if (!lastPaired[i]) add(shown_[i].box);

  // A few parts at most: each costs a pass over the frame's quads.
  constexpr size_t kMostParts = 6;
  if (parts.size() > 4 * kMostParts) {
    SDL_Rect all = parts.front();
    for (const SDL_Rect& r : parts) all = unite(all, r);
    parts.assign(1, all);
  }
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < parts.size() && !merged; ++i)
      for (size_t j = i + 1; j < parts.size() && !merged; ++j) {
        const SDL_Rect u = unite(parts[i], parts[j]);
        if (SDL_HasIntersection(&parts[i], &parts[j]) || area(u) <= area(parts[i]) + area(parts[j]) ||
            parts.size() > kMostParts) {
          parts[i] = u;
          parts.erase(parts.begin() + static_cast<ptrdiff_t>(j));
          merged = true;
        }
      }
  }
  out = std::move(parts);
}

void SdlRenderer::drawFrom(size_t firstBatch, int firstQuad, const SDL_Rect* area) {
  SDL_RenderSetClipRect(renderer_, area);
  if (firstQuad < 0) {
    SDL_SetRenderDrawColor(renderer_, kBackground.r, kBackground.g, kBackground.b, kBackground.a);
    if (area) {
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_RenderFillRect(renderer_, area);
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    } else {
      SDL_RenderClear(renderer_);
    }
  }
  for (size_t i = firstBatch; i < batches_.size(); ++i) {
    const Batch& b = batches_[i];
    SDL_Rect clip{};
    const SDL_Rect* use = area;
    if (b.clipped && area) {
      if (!SDL_IntersectRect(&b.clip, area, &clip)) continue;
      use = &clip;
    } else if (b.clipped) {
      use = &b.clip;
    }
    SDL_RenderSetClipRect(renderer_, use);
    const int from = i == firstBatch ? std::max(firstQuad, 0) : 0;
    if (software_) drawBatchAsCopies(b, from, area);
    else drawBatchAsGeometry(b, from);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::drawBatchAsGeometry(const Batch& b, int firstQuad) {
  const int first = b.firstIndex + firstQuad * 6, count = b.indexCount - firstQuad * 6;
  if (b.texture && opaque_.count(b.texture)) {
    // Opaque art drawn fully opaque replaces what is under it: blending would read every
    // pixel under a full-screen picture only to weigh it by zero.
    bool solid = true;
    for (int i = first; i < first + count && solid; ++i)
      solid = vertices_[static_cast<size_t>(indices_[i])].color.a == 255;
    SDL_SetTextureBlendMode(b.texture, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  }
  if (b.texture) {
    // Art lying pixel on pixel (the table, a resting card, a label) samples each texel at its
    // centre, where smoothing changes nothing and costs four reads a pixel instead of one.
    bool exact = true;
    for (int i = first; i < first + count && exact; i += 6) exact = pixelOnPixel(b.texture, indices_[i]);
    const SDL_ScaleMode want = exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
    SDL_ScaleMode now = SDL_ScaleModeLinear;
    if (SDL_GetTextureScaleMode(b.texture, &now) == 0 && now != want) {
      // The texture's mode applies at once, not with the queued draws: those go first.
      SDL_RenderFlush(renderer_);
      SDL_SetTextureScaleMode(b.texture, want);
    }
  }
  SDL_RenderGeometry(renderer_, b.texture, vertices_.data(), static_cast<int>(vertices_.size()),
                     indices_.data() + first, count);
}

bool SdlRenderer::pixelOnPixel(SDL_Texture* texture, int firstVertex) const {
  int tw = 0, th = 0;
  if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0) return false;
  const SDL_Vertex* v = vertices_.data() + firstVertex;  // TL, TR, BR, BL
  const auto whole = [](float f) { return f == std::floor(f); };
  for (int i = 0; i < 4; ++i)
    if (!whole(v[i].position.x) || !whole(v[i].position.y)) return false;
  return upright(v) && v[1].position.x - v[0].position.x == static_cast<float>(tw) &&
         v[3].position.y - v[0].position.y == static_cast<float>(th) && v[0].tex_coord.x == 0 &&
         v[0].tex_coord.y == 0 && v[2].tex_coord.x == 1 && v[2].tex_coord.y == 1;
}

bool SdlRenderer::coversWindow(const Batch& b, int quad) const {
  if (!b.texture || !opaque_.count(b.texture)) return false;
  if (b.clipped && (b.clip.x > 0 || b.clip.y > 0 || b.clip.x + b.clip.w < width_ || b.clip.y + b.clip.h < height_))
    return false;
  const SDL_Vertex* v = vertices_.data() + indices_[static_cast<size_t>(b.firstIndex) + static_cast<size_t>(quad) * 6];
  for (int i = 0; i < 4; ++i)
    if (v[i].color.a != 255) return false;
  // Upright, the whole picture, over every pixel: SDL truncates the blit's corner and size.
  const float x0 = std::min(v[0].position.x, v[1].position.x), x1 = std::max(v[0].position.x, v[1].position.x);
  const float y0 = std::min(v[0].position.y, v[3].position.y), y1 = std::max(v[0].position.y, v[3].position.y);
  const float u0 = std::min(v[0].tex_coord.x, v[1].tex_coord.x), u1 = std::max(v[0].tex_coord.x, v[1].tex_coord.x);
  const float w0 = std::min(v[0].tex_coord.y, v[3].tex_coord.y), w1 = std::max(v[0].tex_coord.y, v[3].tex_coord.y);
  return upright(v) && u0 == 0 && w0 == 0 && u1 == 1 && w1 == 1 && x0 <= 0 && y0 <= 0 &&
         static_cast<int>(x0) + static_cast<int>(x1 - x0) >= width_ &&
         static_cast<int>(y0) + static_cast<int>(y1 - y0) >= height_;
}

void SdlRenderer::drawBatchAsCopies(const Batch& b, int firstQuad, const SDL_Rect* area) {
  int tw = 0, th = 0;
  if (b.texture) SDL_QueryTexture(b.texture, nullptr, nullptr, &tw, &th);
  for (int q = firstQuad; q < b.indexCount / 6; ++q) {
    const int* idx = indices_.data() + b.firstIndex + static_cast<ptrdiff_t>(q) * 6;
    const SDL_Vertex* v = vertices_.data() + idx[0];  // a quad's four corners: TL, TR, BR, BL
    if (area) {
      const SDL_Rect box = quadBox(v);
      if (!SDL_HasIntersection(&box, area)) continue;
    }
    const SDL_Color c = v[0].color;
    const bool oneColour = std::memcmp(&c, &v[1].color, sizeof c) == 0 && std::memcmp(&c, &v[2].color, sizeof c) == 0 &&
                           std::memcmp(&c, &v[3].color, sizeof c) == 0;
    if (!upright(v) || !oneColour) {
      SDL_RenderGeometry(renderer_, b.texture, vertices_.data(), static_cast<int>(vertices_.size()), idx, 6);
      continue;
    }
    const float x0 = std::min(v[0].position.x, v[1].position.x), x1 = std::max(v[0].position.x, v[1].position.x);
    const float y0 = std::min(v[0].position.y, v[3].position.y), y1 = std::max(v[0].position.y, v[3].position.y);
    const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
    if (!b.texture) {
      SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
      SDL_RenderFillRectF(renderer_, &dst);
      continue;
    }
    const float u0 = std::min(v[0].tex_coord.x, v[1].tex_coord.x), u1 = std::max(v[0].tex_coord.x, v[1].tex_coord.x);
    const float w0 = std::min(v[0].tex_coord.y, v[3].tex_coord.y), w1 = std::max(v[0].tex_coord.y, v[3].tex_coord.y);
    const SDL_Rect src{static_cast<int>(std::lround(u0 * static_cast<float>(tw))),
                       static_cast<int>(std::lround(w0 * static_cast<float>(th))),
                       static_cast<int>(std::lround((u1 - u0) * static_cast<float>(tw))),
                       static_cast<int>(std::lround((w1 - w0) * static_cast<float>(th)))};
    if (src.w <= 0 || src.h <= 0) continue;
    // Mirrored quads (a card turning over) keep their orientation through the flip flags.
    int flip = SDL_FLIP_NONE;
    if ((v[1].position.x < v[0].position.x) != (v[1].tex_coord.x < v[0].tex_coord.x)) flip |= SDL_FLIP_HORIZONTAL;
    if ((v[3].position.y < v[0].position.y) != (v[3].tex_coord.y < v[0].tex_coord.y)) flip |= SDL_FLIP_VERTICAL;
    SDL_Texture* tex = b.texture;
    SDL_Rect from = src;
    // A whole picture drawn at another size frame after frame (a stretched bar, a card held
    // bigger) is stretched once; SDL would stretch it into a scratch surface on every blit.
    const int dw = static_cast<int>(dst.w), dh = static_cast<int>(dst.h);
    if (flip == SDL_FLIP_NONE && src.x == 0 && src.y == 0 && src.w == tw && src.h == th && (dw != tw || dh != th) &&
        dw > 0 && dh > 0)
      if (SDL_Texture* s = stretched(b.texture, dw, dh)) {
        tex = s;
        from = {0, 0, dw, dh};
      }
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    // An opaque picture drawn fully opaque is copied, not blended: a full-screen background
    // is most of a frame's pixels.
    const bool copy = c.a == 255 && opaque_.count(b.texture) != 0;
    SDL_SetTextureBlendMode(tex, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopyExF(renderer_, tex, &from, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
  }
}

void SdlRenderer::keepWithinBudget() {
  // Sprites and their stretched copies may hold a few windows' worth of pixels; past that,
  // the pictures of a screen left behind go first, least recently drawn first, so a scene
  // change does not keep two or three screens of art. What shows now is never freed.
  freeOver(0, kSpriteBudgetKeepFrames);
}

SDL_Texture* SdlRenderer::sprite(const std::string& path) {
  SpriteTexture& entry = sprites_[path];
  const engine::SpriteInfo* info = nullptr;
  if (entry.failed) return nullptr;
  entry.lastUsed = frame_;
  if (entry.texture) {
    if (entry.scale == scale_) return entry.texture;
    info = resources_.sprite(path);
    if (info && info->format == engine::SpriteInfo::Format::Png) {  // pixels do not rescale
      entry.scale = scale_;
      return entry.texture;
    }
    forgetTexture(entry.texture);
    SDL_DestroyTexture(entry.texture);
    entry.texture = nullptr;
  }
  dropPlanned(path);
  if (!info) info = resources_.sprite(path);
  if (!info) {
    entry.failed = true;
    return nullptr;
  }
  bool loaded = false;
  if (info->format == engine::SpriteInfo::Format::Svg) {
    // Rasterised for this pixel scale, so the vector art stays sharp on any window.
    const int w = std::clamp(static_cast<int>(std::lround(info->size.x * scale_)), 1, kMaxTextureSide);
    const int h = std::clamp(static_cast<int>(std::lround(info->size.y * scale_)), 1, kMaxTextureSide);
    bool waiting = false;
    entry.texture = svgTexture(path, *info, w, h, waiting, loaded);
    if (waiting) return nullptr;  // drawn once it is made; the frame goes on without it
  } else {
    SDL_Surface* surface = image::load(info->file.string().c_str());
    loaded = surface != nullptr;
    if (surface) entry.texture = surfaceTexture(surface);
  }
  if (!loaded) {
    engine::logWarn("sprite \"" + path + "\": cannot load " + info->file.string() + " (" + SDL_GetError() + ")");
    entry.failed = true;
    return nullptr;
  }
  if (!entry.texture) {
    engine::logWarn("sprite \"" + path + "\": no texture (" + SDL_GetError() + ")");
    entry.failed = true;
    return nullptr;
  }
  SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
  entry.scale = scale_;
  return entry.texture;
}

SDL_Texture* SdlRenderer::spriteTexture(SDL_Surface* surface) {
  // In the target's own pixel order SDL blits with its quick blitters; in any other it
  // converts each pixel on every frame. Opaque art loses its alpha channel, so fading it
  // is a plain mix too.
  const bool opaque = isOpaque(surface);
  const Uint32 format = opaque ? opaqueFormat_ : alphaFormat_;
  // Streaming, so its pixels can be read back when it is stretched (the software renderer
  // locks a texture's own pixels). The pixels are converted straight into the texture: no
  // converted copy of a window-sized picture is made on the way.
  SDL_Texture* tex = made(SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h));
  void* pixels = nullptr;
  int pitch = 0;
  bool ok = tex && !SDL_MUSTLOCK(surface) && SDL_LockTexture(tex, nullptr, &pixels, &pitch) == 0;
  if (ok) {
    ok = SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch, format,
                           pixels, pitch) == 0;
    SDL_UnlockTexture(tex);
  }
  if (!ok) {
    if (tex) SDL_DestroyTexture(tex);
    return made(SDL_CreateTextureFromSurface(renderer_, surface));
  }
  if (opaque) opaque_[tex] = true;
  return tex;
}

void SdlRenderer::forgetTexture(SDL_Texture* texture) {
  opaque_.erase(texture);
  std::erase_if(stretched_, [texture](auto& entry) {
    if (std::get<0>(entry.first) != texture) return false;
    if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
    return true;
  });
}

SDL_Texture* SdlRenderer::stretched(SDL_Texture* base, int w, int h) {
  int access = 0;
  if (SDL_QueryTexture(base, nullptr, &access, nullptr, nullptr) != 0 || access != SDL_TEXTUREACCESS_STREAMING)
    return nullptr;  // text and particles: not sprites, never kept stretched
  // A copy wider or taller than the window (a tall page scrolled through it, a bar reaching
  // past both edges) would be megabytes for pixels mostly off screen; SDL stretches only
  // the part that shows.
  if (w > width_ || h > height_) return nullptr;
  Stretched& s = stretched_[{base, w, h}];
  // A size seen on one frame only is a moment of an animation: stretching it would be wasted.
  const bool running = s.lastUsed + 1 >= frame_ && s.lastUsed != 0;
  if (s.lastUsed != frame_ && !s.texture && running) s.texture = makeStretched(base, w, h);
  s.lastUsed = frame_;
  return s.texture;
}

SDL_Texture* SdlRenderer::makeStretched(SDL_Texture* base, int w, int h) {
  Uint32 format = 0;
  int tw = 0, th = 0;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_QueryTexture(base, &format, nullptr, &tw, &th) != 0 || SDL_LockTexture(base, nullptr, &pixels, &pitch) != 0)
    return nullptr;
  SDL_Texture* tex = nullptr;
  SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(pixels, tw, th, 32, pitch, format);
  SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
  // The same linear stretch SDL does per blit, so the picture does not change.
  if (from && to && SDL_SoftStretchLinear(from, nullptr, to, nullptr) == 0) {
    tex = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, w, h);
    if (tex && SDL_UpdateTexture(tex, nullptr, to->pixels, to->pitch) != 0) {
      SDL_DestroyTexture(tex);
      tex = nullptr;
    }
  }
  SDL_UnlockTexture(base);
  SDL_FreeSurface(from);
  SDL_FreeSurface(to);
  return tex;
}

SDL_Texture* SdlRenderer::surfaceTexture(SDL_Surface* surface) {
  SDL_Texture* tex = nullptr;
  if (software_) {
    tex = spriteTexture(surface);
  } else {
    tex = made(SDL_CreateTextureFromSurface(renderer_, surface));
    if (tex && isOpaque(surface)) opaque_[tex] = true;
  }
  SDL_FreeSurface(surface);
  return tex;
}

SDL_Texture* SdlRenderer::keptTexture(const SpriteDiskCache::Slot& slot) {
  SpriteDiskCache::Reader file(slot);
  if (!file.ok()) return nullptr;
  const int w = slot.width, h = slot.height;
  // The software renderer blits only its own pixel order quickly (and locks a streaming
  // texture's pixels to stretch it); a GPU takes the file's order as it is.
  const Uint32 format = !software_ ? Uint32{SDL_PIXELFORMAT_RGBA32} : file.opaque() ? opaqueFormat_ : alphaFormat_;
  SDL_Texture* tex = made(
      SDL_CreateTexture(renderer_, format, software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, w, h));
  if (!tex) return nullptr;
  // A band of rows at a time: the picture is never held twice, only a band of it.
  constexpr int kBandRows = 32;
  std::vector<Uint8> band(static_cast<size_t>(w) * 4 * kBandRows);
  void* pixels = nullptr;
  int pitch = 0;
  bool ok = !software_ || SDL_LockTexture(tex, nullptr, &pixels, &pitch) == 0;
  const bool locked = software_ && ok;
  for (int y = 0; ok && y < h; y += kBandRows) {
    const int rows = std::min(kBandRows, h - y);
    ok = file.readRows(band.data(), rows);
    if (!ok) break;
    if (locked) {
      ok = SDL_ConvertPixels(w, rows, SDL_PIXELFORMAT_RGBA32, band.data(), w * 4, format,
                             static_cast<Uint8*>(pixels) + static_cast<ptrdiff_t>(y) * pitch, pitch) == 0;
    } else {
      const SDL_Rect rect{0, y, w, rows};
      ok = SDL_UpdateTexture(tex, &rect, band.data(), w * 4) == 0;
    }
  }
  if (locked) SDL_UnlockTexture(tex);
  if (!ok) {
    SDL_DestroyTexture(tex);
    return nullptr;
  }
  if (file.opaque()) opaque_[tex] = true;
  return tex;
}

SDL_Texture* SdlRenderer::svgTexture(const std::string& path, const engine::SpriteInfo& info, int w, int h,
                                     bool& waiting, bool& loaded) {
  waiting = false;
  loaded = true;
  const std::optional<SpriteDiskCache::Slot> kept = diskCache_.slot(info, w, h);
  if (auto it = pendingArt_.find(path); it != pendingArt_.end()) {
    PendingArt& art = it->second;
    art.lastAsked = frame_;
    const bool sameSize = art.width == w && art.height == h;
    if (sameSize && !waitForArt_ && art.surface.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      waiting = true;
      return nullptr;
    }
    SDL_Surface* made = art.surface.get();
    pendingArt_.erase(it);
    if (sameSize && made) return surfaceTexture(made);
    if (made) SDL_FreeSurface(made);  // made for a window size that has gone by
    // Null for this size: the pixels went to the disk cache and are read from there, or
    // the picture cannot be made.
    if (sameSize) {
      SDL_Texture* tex = kept ? keptTexture(*kept) : nullptr;
      loaded = tex != nullptr;
      return tex;
    }
  }
  if (kept)
    if (SDL_Texture* tex = keptTexture(*kept)) return tex;
  // A picture of a quarter of the window or more (the backgrounds): tens of milliseconds,
  // a hundred on a large window, so another thread makes it and the first frame goes on.
  if (!waitForArt_ && static_cast<int64_t>(w) * h * 4 >= static_cast<int64_t>(width_) * height_) {
    // One at a time: a screen of several backgrounds would otherwise hold all their pixels
    // (and the rasteriser's buffers) at once. The others wait their turn, frame by frame.
    waiting = true;
    if (!pendingArt_.empty()) return nullptr;
    PendingArt& art = pendingArt_[path];
    art.width = w;
    art.height = h;
    art.lastAsked = frame_;
    // What reaches the disk is freed there at once and read back into its texture here. The
    // art thread gives way to this one: on a single core the frames, the first one above all,
    // must not wait while a background is being made.
    art.surface = std::async(std::launch::async, [this, info, w, h, kept] {
      engine::lowerThisThreadsPriority();
      return rasteriseSvg(info, w, h, kept, true, &closing_);
    });
    return nullptr;
  }
  SDL_Surface* surface = rasteriseSvg(info, w, h, kept, false, nullptr);
  if (!surface) {
    loaded = false;
    return nullptr;
  }
  return surfaceTexture(surface);
}

// On any thread: SDL_image's SVG reader and the cache file touch no shared state.
SDL_Surface* SdlRenderer::rasteriseSvg(const engine::SpriteInfo& info, int w, int h,
                                       const std::optional<SpriteDiskCache::Slot>& kept, bool freeWhenKept,
                                       const std::atomic<bool>* cancel) {
  SDL_Surface* surface = nullptr;
  if (cancel) {
    std::ifstream in(info.file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    surface = rasteriseSvgInBands(text, w, h, *cancel);
    if (cancel->load()) {
      SDL_FreeSurface(surface);
      return nullptr;
    }
  }
  if (!surface)
    if (SDL_RWops* rw = SDL_RWFromFile(info.file.string().c_str(), "rb")) {
      surface = image::loadSizedSvg(rw, w, h);
      SDL_RWclose(rw);
    }
  // Sized as asked (older SDL_image gives the declared size): only then is it this key's.
  if (surface && kept && surface->w == w && surface->h == h && SpriteDiskCache::write(*kept, surface) && freeWhenKept) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return surface;
}

SDL_Texture* SdlRenderer::softDot() {
  if (softDot_) return softDot_;
  constexpr int kSize = 64;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  auto* px = static_cast<Uint8*>(s->pixels);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1,
                  dy = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float a = std::clamp(1 - d, 0.0f, 1.0f);
      Uint8* p = px + static_cast<ptrdiff_t>(y) * s->pitch + static_cast<ptrdiff_t>(x) * 4;
      p[0] = p[1] = p[2] = 255;
      p[3] = channel(a * a);
    }
  softDot_ = made(SDL_CreateTextureFromSurface(renderer_, s));
  SDL_FreeSurface(s);
  if (softDot_) SDL_SetTextureBlendMode(softDot_, SDL_BLENDMODE_BLEND);
  return softDot_;
}

namespace {

// Full-width punctuation and letters (U+FF01..U+FF5E, as in "Great！") that the font has no
// glyph for are drawn as their plain counterparts rather than as empty boxes.
std::string withDrawableForms(_TTF_Font* f, const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b == 0xEF && i + 2 < s.size()) {
      const unsigned cp = ((b & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
                          (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
      if (cp >= 0xFF01 && cp <= 0xFF5E && !typeset::hasGlyph(f, static_cast<Uint16>(cp))) {
        out += static_cast<char>(cp - 0xFEE0);
        i += 3;
        continue;
      }
    }
    out += s[i++];
  }
  return out;
}

}  // namespace

const std::string& SdlRenderer::fontFile(bool bold) {
  std::string& file = bold ? displayFile_ : bodyFile_;
  if (!file.empty() || fontLooked_[bold]) return file;
  fontLooked_[bold] = true;
  const char* family = bold ? kDisplayFamily : kBodyFamily;
  FontChoice choice = findFont(family, bold);
  if (!choice.wanted) {
    // Said once per face: the game still draws its words in whatever the system has.
    FontChoice fallback = findFont(kBodyFamily, bold);
    if (!fallback.file.empty() && bold)
      engine::logWarn(std::string("the game's typeface ") + family +
                      " is not installed (Debian package fonts-comfortaa); headings and counters use " +
                      fallback.family + " instead");
    choice = fallback;
  }
  // Without fontconfig at all its loader has said so, text off included.
  if (choice.file.empty() && !choice.noFinder)
    engine::logWarn(std::string("fontconfig finds no font for ") + family +
                    "; text is off (install fonts-dejavu-core)");
  else
    engine::logDebug(std::string(bold ? "display" : "body") + " typeface: " + choice.family + " (" + choice.file + ")");
  file = choice.file;
  return file;
}

_TTF_Font* SdlRenderer::font(int pixelSize, bool bold) {
  const auto key = std::make_pair(pixelSize, bold);
  if (const auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  const std::string& file = fontFile(bold);
  _TTF_Font* f = file.empty() ? nullptr : typeset::openFont(file.c_str(), pixelSize);
  if (!f && !file.empty() && !fontMissingLogged_) {
    engine::logWarn("cannot open the font " + file + ": " + SDL_GetError());
    fontMissingLogged_ = true;
  }
  fonts_[key] = f;
  return f;
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

/// One line of text whose digits all take the widest digit's advance, so a counter that
/// counts does not shift its other figures about. Null when the face's digits are even
/// already or the line holds none.
SDL_Surface* withEvenDigits(_TTF_Font* f, const std::string& s, SDL_Color color) {
  if (std::none_of(s.begin(), s.end(), isDigit)) return nullptr;
  int cell = 0, least = 1 << 30;
  for (char d = '0'; d <= '9'; ++d) {
    int advance = 0;
    if (!typeset::advance(f, static_cast<Uint16>(d), &advance)) return nullptr;
    cell = std::max(cell, advance);
    least = std::min(least, advance);
  }
  if (cell == least) return nullptr;
  // Runs of other text keep their own spacing; each digit is centred in its cell.
  std::vector<std::pair<std::string, bool>> parts;
  for (char c : s) {
    if (isDigit(c)) parts.emplace_back(std::string(1, c), true);
    else if (!parts.empty() && !parts.back().second) parts.back().first += c;
    else parts.emplace_back(std::string(1, c), false);
  }
  std::vector<SDL_Surface*> pieces;
  int width = 0;
  const int height = typeset::height(f);
  for (const auto& [text, digit] : parts) {
    SDL_Surface* piece = typeset::render(f, text.c_str(), color);
    pieces.push_back(piece);
    width += digit ? cell : (piece ? piece->w : 0);
  }
  SDL_Surface* out =
      SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_ARGB8888);
  int x = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    SDL_Surface* piece = pieces[i];
    const bool digit = parts[i].second;
    if (piece && out) {
      SDL_SetSurfaceBlendMode(piece, SDL_BLENDMODE_NONE);
      SDL_Rect to{digit ? x + (cell - piece->w) / 2 : x, 0, piece->w, piece->h};
      SDL_BlitSurface(piece, nullptr, out, &to);
    }
    x += digit ? cell : (piece ? piece->w : 0);
    if (piece) SDL_FreeSurface(piece);
  }
  return out;
}

// The columns of a rendered line or paragraph that hold ink, widened by a clear column on
// each side where there is one: (first column, width). All of it when it cannot be read.
std::pair<int, int> inkedColumns(SDL_Surface* s) {
  if (!s->format->Amask || s->format->BytesPerPixel != 4 || SDL_MUSTLOCK(s)) return {0, s->w};
  int first = s->w, last = -1;
  for (int y = 0; y < s->h; ++y) {
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
    for (int x = 0; x < first; ++x)
      if (row[x] & s->format->Amask) {
        first = x;
        break;
      }
    for (int x = s->w - 1; x > last; --x)
      if (row[x] & s->format->Amask) {
        last = x;
        break;
      }
  }
  if (last < first) return {0, std::min(s->w, 1)};
  first = std::max(0, first - 1);
  last = std::min(s->w - 1, last + 1);
  return {first, last - first + 1};
}

}  // namespace

std::string SdlRenderer::textKey(const std::string& s, int pixelSize, bool bold, int wrapPixels, int align) {
  std::string key = s;
  key += '\x1f';
  key += std::to_string(pixelSize) + (bold ? "b" : "r") + std::to_string(wrapPixels) + ":" + std::to_string(align);
  return key;
}

const SdlRenderer::TextTexture* SdlRenderer::text(const std::string& key, const std::string& s, int pixelSize,
                                                  bool bold, int wrapPixels, int align) {
  if (auto it = texts_.find(key); it != texts_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  _TTF_Font* f = font(pixelSize, bold);
  if (!f) return nullptr;
  const auto wrapAlign = static_cast<typeset::WrapAlign>(std::clamp(align, 0, 2));
  const SDL_Color white{255, 255, 255, 255};
  // White glyphs: the node colour tints them through the vertex colours.
  const std::string shown = withDrawableForms(f, s);
  SDL_Surface* surface =
      wrapPixels > 0 ? typeset::renderWrapped(f, shown.c_str(), white, static_cast<Uint32>(wrapPixels), wrapAlign)
                     : withEvenDigits(f, shown, white);
  if (!surface && wrapPixels <= 0) surface = typeset::render(f, shown.c_str(), white);
  if (!surface) return nullptr;
  const int w = surface->w, h = surface->h;
  // Wrapped text is laid out across the whole wrap width; only the inked columns are kept
  // (with a clear column each side, so a scaled label keeps its soft edges).
  const auto [inkX, inkWidth] = inkedColumns(surface);
  SDL_Texture* tex = nullptr;
  if (SDL_Surface* ink = SDL_CreateRGBSurfaceWithFormatFrom(static_cast<Uint8*>(surface->pixels) + 4 * inkX, inkWidth,
                                                            h, 32, surface->pitch, surface->format->format)) {
    tex = made(SDL_CreateTextureFromSurface(renderer_, ink));
    SDL_FreeSurface(ink);
  }
  SDL_FreeSurface(surface);
  if (!tex) return nullptr;
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  return &(texts_[key] = TextTexture{tex, w, h, inkX, inkWidth, frame_});
}

}  // namespace frontend
