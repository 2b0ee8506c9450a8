// The composition root: the game's wiring into an engine. The three scenes ("StartScene",
// "MainScene", "GameScene"), the one list of the game's template component types, the
// services that live with the app, what the launch options ask of the game, and the start
// screen as the first scene. The front end calls bootGame once, after the sounds are
// registered, and never touches the game's records or globals itself.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/LaunchOptions.h"

namespace engine {
class Engine;
}  // namespace engine

namespace tarnvale {

/// Why the game cannot start with `options` ("--level goes up to 1000, not 1200"), or empty.
/// Also refuses --exit-in-scene with no scene of the game and a --press that names no node of
/// one of its scenes.
std::string checkLaunchOptions(const engine::LaunchOptions& options);

/// Why `assets` is not the game's assets folder (missing, empty, without the screens'
/// layouts), naming where it looked; empty when it is.
std::string checkAssets(const std::filesystem::path& assets);

/// Registers the game's component types and scenes with `engine`, starts the app's
/// services and loads "StartScene" (built at the end of the next frame). With --level N
/// the player's record first says N is the next level (saved, so the next launch starts
/// there too); level 1 goes straight into the round.
void bootGame(engine::Engine& engine, const engine::LaunchOptions& options = {});

/// How the app closes itself when the settings corner's "leave the game" is pressed (the
/// window's close, as the close button does); empty: the game just stays.
void setAppQuit(std::function<void()> quit);

/// Takes the one-game-per-folder lock on `folder` for as long as the returned handle lives
/// (and clears what interrupted saves left there). Null with `why` filled when another game
/// holds it (`busy` set) or the lock file cannot be made.
std::shared_ptr<void> holdDataFolder(const std::filesystem::path& folder, std::string& why, bool* busy = nullptr);

/// The one list of the game's template component types: the window kit's, the round's,
/// the home screen's, the result windows', the ad button's and the shell's, each by its
/// own registerTemplateType (once per process is enough; repeating it is harmless).
void registerGameComponents();

}  // namespace tarnvale
