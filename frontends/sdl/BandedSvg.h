// Full-window art rasterised in horizontal bands on the art thread, so that a game closing
// while a background is still being made waits for one band at most, not the whole picture.
// Each band is the same document with its root viewBox narrowed to the band's rows, drawn
// by SDL_image at the band's size. The same rewriting keeps only some columns of a picture
// (a bar reaching past the window's sides). Depends on SDL2 and SDL2_image only.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace frontend {

/// The size of the root <svg> element and its viewBox, in its own units.
struct SvgFrame {
  double width = 0, height = 0;
  double viewX = 0, viewY = 0, viewWidth = 0, viewHeight = 0;
};

/// The root element's width, height and viewBox; nullopt when one is missing or not a
/// plain positive number (such art is made whole).
std::optional<SvgFrame> svgFrame(std::string_view svg);

/// The document showing only the strip from `top` down `height` units (in the root's own
/// units): the same text with the root's height and viewBox rewritten.
std::optional<std::string> svgBand(std::string_view svg, const SvgFrame& frame, double top, double height);

/// The document showing only the columns from `left` across `width` units (in the root's
/// own units): the same text with the root's width and viewBox rewritten.
std::optional<std::string> svgColumns(std::string_view svg, const SvgFrame& frame, double left, double width);

/// `svg` at `w` x `h` pixels (the size SDL_image makes when asked for it), made `bandRows`
/// rows at a time. Null when the art cannot be made this way (the caller makes it whole),
/// and null at once, with nothing kept, when `cancel` is set between two bands.
SDL_Surface* rasteriseSvgInBands(const std::string& svg, int w, int h, const std::atomic<bool>& cancel,
                                 int bandRows = 64);

/// Columns `c0` to `c1` of `svg` made at `w` x `h` pixels (the whole picture when they are
/// all of it); null when SDL_image would not make exactly that size.
SDL_Surface* rasteriseSvgColumns(const std::string& svg, int w, int h, int c0, int c1);

}  // namespace frontend
