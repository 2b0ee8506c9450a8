#include "frontends/sdl/BandedSvg.h"

#include <SDL.h>
#include <SDL_image.h>  // its version: which SVG calls it has

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "frontends/sdl/ImageLibrary.h"

namespace frontend {
namespace {

// The root element's opening tag: from "<svg" to its closing '>'.
std::optional<std::pair<size_t, size_t>> rootTag(std::string_view svg) {
  const size_t open = svg.find("<svg");
  if (open == std::string_view::npos) return std::nullopt;
  const size_t close = svg.find('>', open);
  if (close == std::string_view::npos) return std::nullopt;
  return std::make_pair(open, close);
}

// Where the value of ` name="..."` sits inside `tag` (the quotes left out).
std::optional<std::pair<size_t, size_t>> attribute(std::string_view tag, std::string_view name) {
  for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    const bool alone = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
    const size_t eq = at + name.size();
    if (!alone || eq + 1 >= tag.size() || tag[eq] != '=' || (tag[eq + 1] != '"' && tag[eq + 1] != '\'')) continue;
    const size_t end = tag.find(tag[eq + 1], eq + 2);
    if (end == std::string_view::npos) return std::nullopt;
    return std::make_pair(eq + 2, end);
  }
  return std::nullopt;
}

// Plain numbers separated by spaces or commas; nothing else (no units, no percentages).
bool numbers(std::string_view text, double* out, int count) {
  size_t i = 0;
  for (int k = 0; k < count; ++k) {
    while (i < text.size() && (text[i] == ' ' || text[i] == ',')) ++i;
    const auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), out[k]);
    if (ec != std::errc() || !std::isfinite(out[k])) return false;
    i = static_cast<size_t>(end - text.data());
  }
  while (i < text.size() && text[i] == ' ') ++i;
  return i == text.size();
}

std::string number(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

}  // namespace

std::optional<SvgFrame> svgFrame(std::string_view svg) {
  const auto tag = rootTag(svg);
  if (!tag) return std::nullopt;
  const std::string_view t = svg.substr(tag->first, tag->second - tag->first);
  const auto w = attribute(t, "width"), h = attribute(t, "height"), box = attribute(t, "viewBox");
  if (!w || !h || !box) return std::nullopt;
  SvgFrame f;
  double view[4];
  if (!numbers(t.substr(w->first, w->second - w->first), &f.width, 1) ||
      !numbers(t.substr(h->first, h->second - h->first), &f.height, 1) ||
      !numbers(t.substr(box->first, box->second - box->first), view, 4))
    return std::nullopt;
  f.viewX = view[0];
  f.viewY = view[1];
  f.viewWidth = view[2];
  f.viewHeight = view[3];
  if (f.width <= 0 || f.height <= 0 || f.viewWidth <= 0 || f.viewHeight <= 0) return std::nullopt;
  return f;
}

namespace {

// The root tag with `size` (its "width" or "height") and the viewBox rewritten.
std::optional<std::string> withRoot(std::string_view svg, std::string_view sizeName, double size,
                                    const std::string& boxText) {
  const auto tag = rootTag(svg);
  if (!tag) return std::nullopt;
  const std::string_view t = svg.substr(tag->first, tag->second - tag->first);
  const auto h = attribute(t, sizeName), box = attribute(t, "viewBox");
  if (!h || !box) return std::nullopt;
  // The later attribute first, so that the earlier one's place is still where it was found.
  std::string tagText(t);
  auto put = [&tagText](std::pair<size_t, size_t> at, const std::string& value) {
    tagText.replace(at.first, at.second - at.first, value);
  };
  if (h->first > box->first) {
    put(*h, number(size));
    put(*box, boxText);
  } else {
    put(*box, boxText);
    put(*h, number(size));
  }
  std::string out;
  out.reserve(svg.size() + 32);
  out.append(svg.substr(0, tag->first));
  out.append(tagText);
  out.append(svg.substr(tag->second));
  return out;
}

}  // namespace

std::optional<std::string> svgBand(std::string_view svg, const SvgFrame& frame, double top, double height) {
  if (height <= 0) return std::nullopt;
  const double perUnit = frame.viewHeight / frame.height;  // viewBox units per root unit
  const std::string boxText = number(frame.viewX) + " " + number(frame.viewY + top * perUnit) + " " +
                              number(frame.viewWidth) + " " + number(height * perUnit);
  return withRoot(svg, "height", height, boxText);
}

std::optional<std::string> svgColumns(std::string_view svg, const SvgFrame& frame, double left, double width) {
  if (width <= 0) return std::nullopt;
  const double perUnit = frame.viewWidth / frame.width;
  const std::string boxText = number(frame.viewX + left * perUnit) + " " + number(frame.viewY) + " " +
                              number(width * perUnit) + " " + number(frame.viewHeight);
  return withRoot(svg, "width", width, boxText);
}

SDL_Surface* rasteriseSvgInBands(const std::string& svg, int w, int h, const std::atomic<bool>& cancel, int bandRows) {
#if defined(SDL_IMAGE_VERSION_ATLEAST)
#if SDL_IMAGE_VERSION_ATLEAST(2, 6, 0)
#define TARNVALE_BANDED_SVG 1
#endif
#endif
#if defined(TARNVALE_BANDED_SVG)
  const std::optional<SvgFrame> frame = svgFrame(svg);
  if (!frame || w <= 0 || h <= 0 || bandRows <= 0) return nullptr;
  // The scale SDL_image draws the whole picture at: only a picture of exactly this size is
  // the one it would make, band by band.
  const double scale = std::min(w / frame->width, h / frame->height);
  if (std::ceil(frame->width * scale - 1e-6) != w || std::ceil(frame->height * scale - 1e-6) != h) return nullptr;
  SDL_Surface* whole = nullptr;
  for (int top = 0; top < h; top += bandRows) {
    if (cancel.load()) {
      SDL_FreeSurface(whole);
      return nullptr;
    }
    const int rows = std::min(bandRows, h - top);
    const auto text = svgBand(svg, *frame, top / scale, rows / scale);
    SDL_Surface* band = nullptr;
    if (text)
      if (SDL_RWops* rw = SDL_RWFromConstMem(text->data(), static_cast<int>(text->size()))) {
        band = image::loadSizedSvg(rw, w, rows);
        SDL_RWclose(rw);
      }
    if (!whole && band) whole = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, band->format->format);
    const bool fits = band && whole && band->w >= w && band->h >= rows && band->format->format == whole->format->format;
    if (fits) {
      auto* to = static_cast<Uint8*>(whole->pixels) + static_cast<ptrdiff_t>(top) * whole->pitch;
      const auto* from = static_cast<const Uint8*>(band->pixels);
      for (int r = 0; r < rows; ++r)
        std::memcpy(to + static_cast<ptrdiff_t>(r) * whole->pitch, from + static_cast<ptrdiff_t>(r) * band->pitch,
                    static_cast<size_t>(w) * 4);
    }
    SDL_FreeSurface(band);
    if (!fits) {
      SDL_FreeSurface(whole);
      return nullptr;
    }
  }
  return whole;
#else
  (void)svg, (void)w, (void)h, (void)cancel, (void)bandRows;
  return nullptr;
#endif
}

SDL_Surface* rasteriseSvgColumns(const std::string& svg, int w, int h, int c0, int c1) {
#if defined(TARNVALE_BANDED_SVG)
  const std::optional<SvgFrame> frame = svgFrame(svg);
  if (!frame || w <= 0 || h <= 0 || c0 < 0 || c1 > w || c1 <= c0) return nullptr;
  const double scale = std::min(w / frame->width, h / frame->height);
  const bool whole = c0 == 0 && c1 == w;
  const auto text = whole ? std::optional<std::string>(svg) : svgColumns(svg, *frame, c0 / scale, (c1 - c0) / scale);
  if (!text) return nullptr;
  SDL_Surface* made = nullptr;
  if (SDL_RWops* rw = SDL_RWFromConstMem(text->data(), static_cast<int>(text->size()))) {
    made = image::loadSizedSvg(rw, c1 - c0, h);
    SDL_RWclose(rw);
  }
  if (!made || (made->w == c1 - c0 && made->h == h)) return made;
  // SDL_image sizes in single precision: a picture scaled by an uneven factor may come out a
  // column or row wider, beyond the art's own edge. It is narrowed to the size asked for in
  // place (same rows, same pitch), so the picture is never held twice.
  if (made->w <= c1 - c0 + 1 && made->h <= h + 1 && made->w >= c1 - c0 && made->h >= h) {
    made->w = c1 - c0;
    made->h = h;
    SDL_SetClipRect(made, nullptr);
    return made;
  }
  SDL_FreeSurface(made);
  return nullptr;
#else
  (void)svg, (void)w, (void)h, (void)c0, (void)c1;
  return nullptr;
#endif
}

}  // namespace frontend
