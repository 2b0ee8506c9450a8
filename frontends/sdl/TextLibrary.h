// The text drawer (SDL_ttf), loaded the first time words are drawn or measured instead of
// with the game: a launch never maps it, nor the font engine and shaper it brings, before its
// first frame (which shows no words). Where the platform cannot load libraries at run time, the
// calls go straight to it. Depends on SDL surfaces.
#pragma once

#include <SDL.h>

// SDL_ttf's own name for TTF_Font, so this header need not include SDL_ttf.
struct _TTF_Font;

namespace frontend::typeset {

/// How text wrapped at a width lines up.
enum class WrapAlign { Left, Centre, Right };

/// Loads the drawer (and starts it) ahead of the first words, e.g. on a thread that waits for
/// other things anyway; false when it cannot be (said once in the log).
bool load();

/// A face read from `file` at `pixelSize`, with light hinting; nullptr (reason in
/// SDL_GetError) when it cannot be opened or the drawer is missing.
_TTF_Font* openFont(const char* file, int pixelSize);
/// Closes a face; none (nullptr) is left alone.
void closeFont(_TTF_Font* font);

/// The size of one line of `utf8`; false when it cannot be measured.
bool size(_TTF_Font* font, const char* utf8, int* w, int* h);
int lineSkip(_TTF_Font* font);
int height(_TTF_Font* font);
bool hasGlyph(_TTF_Font* font, Uint16 codepoint);
/// The advance of one glyph; false when the face cannot say.
bool advance(_TTF_Font* font, Uint16 codepoint, int* advance);

/// One line in `color`, with soft edges; nullptr when it cannot be drawn.
SDL_Surface* render(_TTF_Font* font, const char* utf8, SDL_Color color);
/// A paragraph broken at words to fit `wrapPixels`, lined up as `align`.
SDL_Surface* renderWrapped(_TTF_Font* font, const char* utf8, SDL_Color color, Uint32 wrapPixels, WrapAlign align);

/// Lets go of the drawer's font engine, if it was ever loaded.
void quit();

}  // namespace frontend::typeset
