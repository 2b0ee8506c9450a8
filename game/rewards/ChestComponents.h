// Makes the chest windows known to window templates: "StarReward" (fields "claimSp" and
// "videoSp", the ok button's two pictures), "BoxReward", "WelcomeBack" and "AdBox".
#pragma once

namespace tarnvale {

/// Registers the chest windows' types (once per process is enough; repeating is harmless).
void registerChestComponents();

}  // namespace tarnvale
