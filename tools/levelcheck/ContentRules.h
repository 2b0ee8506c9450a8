// What the shipped content must agree with beyond the file formats: the fifteen level-map
// pages, the board spots that the in-round guide points at, and the levels on which each
// taught card kind is first shown. Shared by the level generator and the level checker.
#pragma once

#include <array>

#include "game/map/LevelPages.h"
#include "game/table/CardKinds.h"
#include "game/table/LevelRules.h"

namespace tarnvale::content {

inline constexpr int kLevelCount = 1000;

// The level-map pages are the game's own table, so the checker reads exactly what the map shows.
using tarnvale::kMapPages;
using tarnvale::MapPage;

/// Map rewards: kinds 1..5 are credited when the marker arrives, 10 is the end-of-page chest.
inline constexpr int kRewardNone = 0;
inline constexpr int kRewardChest = 10;
inline constexpr bool isKnownReward(int kind) { return (kind >= 0 && kind <= 5) || kind == kRewardChest; }

/// Number of missions in the catalogue (kind 6 is listed but never dealt).
inline constexpr int kMissionKinds = 13;

struct Spot {
  double x;
  double y;
};
/// How far a guided card may lie from the centre of its step's highlight.
inline constexpr double kSpotTolerance = 0.5;

/// Level 1: the first playable card (step 1_1) and the one after it (step 1_2).
inline constexpr Spot kLevel1FirstSpot{-56, -111};
inline constexpr Spot kLevel1SecondSpot{41, -111};

/// A guided level whose step highlights one card of a taught kind.
struct GuidedCard {
  int level;
  Spot spot;
  const char* what;
};
inline constexpr std::array<GuidedCard, 5> kGuidedCards{{
    {10, {-190, -129}, "the double-rank A-and-K card"},
    {30, {-89, 161}, "the frozen card"},
    {50, {-13, 289}, "the wild card"},
    {70, {-190, 165}, "the colour card"},
    {90, {-245, 70}, "the coloured wild card"},
}};

// What each kind means for the content (guide level, legal in a file, hammer blows) is the
// kind table's (game/table/CardKinds.h); these read it.

/// The level whose guide teaches a board card kind, or 0 for kinds that have no guide.
inline int teachingLevel(int kind) { return cardKind(kind).taughtOnLevel; }
/// Which kinds a level file may use is the game's own rule.
using tarnvale::isLegalKind;
/// Whether `kind` waits for hammers.
inline bool isFrozenKind(int kind) { return isFrozen(kind); }
/// Hammer blows a frozen card needs.
inline int blowsNeeded(int kind) { return cardKind(kind).blows; }

}  // namespace tarnvale::content
