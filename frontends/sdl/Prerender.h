// The art a first launch opens with, made when the game is built: the start screen is drawn
// for its first seconds at one window size, on a data folder of its own, with every picture
// made before the frame that shows it, and the sprites it kept on disk become the shipped
// folder of that size. The game reads them where its own data folder has none (SpriteDiskCache).
// Depends on the engine, the SDL renderer and the shipped-art folder's layout.
#pragma once

#include <filesystem>
#include <string>

namespace engine {
class Engine;
}  // namespace engine

namespace frontend {

/// Where the game looks for its shipped art: `flag` when given (empty: nowhere), else the
/// "prerendered" folder next to the executable.
std::filesystem::path shippedArtFolder(const std::string* flag);

/// Draws `seconds` of game time of `engine`'s scene at `w` x `h` pixels with sprites kept in
/// `cacheDir`, every picture made at once. The number of sprites kept there; -1 on failure.
int drawForPrerender(engine::Engine& engine, int w, int h, double seconds, const std::filesystem::path& cacheDir);

}  // namespace frontend
