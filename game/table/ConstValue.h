// Process-wide flags and limits, one set per process, never saved. The live scene
// controllers are kept as weak references, so a window never reaches a scene that is gone.
#pragma once

#include "engine/scene/Component.h"

namespace tarnvale {

class GameControl;
class MainScene;
class PageView;

struct ConstValue {
  static inline bool isLoadingScene = false;
  /// The outside services have been started in this process.
  static inline bool hasInitSdk = false;
  /// The live round controller; set when a round controller is created.
  static inline engine::ComponentRef<GameControl> gameControl;
  /// The live home screen; set when it wakes, cleared when a round controller is created.
  static inline engine::ComponentRef<MainScene> main;
  static inline engine::ComponentRef<PageView> pageView;
  static inline int curLevel = 1;
  /// A round was just won; the level map plays the advance and clears it.
  static inline bool playNext = false;
  /// Stars of the last won round, for the level map.
  static inline int starNum = 3;
  /// Growing time of the golden garden, seconds.
  static inline int HARVEST_TIME = 3600;
  static inline bool firstLogin = true;
  /// Today's extra video bonus is still available.
  static inline bool freePasterWatch = true;
  static inline int MaxLevel = 1000;
  static inline int MaxMapIndex = 14;
  /// Champion mode: every map page is done; rounds replay random levels.
  static inline bool isChamption = false;
  static inline bool isDebug = false;
  /// The win streak counts, and its round-start bonus runs, only above this level.
  static inline int OpenStreakLv = 31;

  /// What the home screen's start button took for the round being opened (a life, or
  /// coins), so that a round that cannot be built gives it back. The round clears both
  /// once it has been built or has refunded them.
  static inline int startSpentLife = 0;
  static inline int startSpentCoin = 0;
};

}  // namespace tarnvale
