// The picture decoder (SDL_image), loaded the first time a picture is decoded or written
// instead of with the game: a launch whose art is all kept on disk or shipped with the game
// never maps it, nor the dozen image-format libraries it brings, before its first frame.
// Where the platform cannot load libraries at run time, the calls go straight to it.
// Depends on SDL surfaces.
#pragma once

#include <SDL.h>

namespace frontend::image {

/// An SVG drawn at `w` x `h` pixels; nullptr (reason in SDL_GetError) when it cannot be.
/// An SDL_image older than 2.6 draws it at the size it declares: callers look at the size.
SDL_Surface* loadSizedSvg(SDL_RWops* rw, int w, int h);
/// A picture file of any format SDL_image reads.
SDL_Surface* load(const char* file);
/// Writes `surface` as a PNG; false (reason in SDL_GetError) when it cannot.
bool savePng(SDL_Surface* surface, const char* file);
/// Lets go of the decoder's format libraries, if it was ever loaded.
void quit();

}  // namespace frontend::image
