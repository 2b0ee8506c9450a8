// Makes the result windows, the win-streak window and button, the settings corner and the
// rating and help windows known to window templates by their type names.
#pragma once

namespace engine {
class Templates;
}  // namespace engine

namespace tarnvale {

/// Registers "WinLayer", "LoseLayer", "QuitLayer", "QuitStreak", "WinStreak", "StreakTimer",
/// "SettingCtrl", "RateLayer" and "HowTo" (once per process is enough; repeating it is harmless).
void registerResultsComponents(engine::Templates& templates);

}  // namespace tarnvale
