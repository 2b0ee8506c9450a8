// What the shipped content must agree with beyond the file formats: the fifteen level-map
// pages, the board spots that the in-round guide points at, and the levels on which each
// taught card kind is first shown. Shared by the level generator and the level checker.
#pragma once

#include <array>

#include "game/map/LevelPages.h"
#include "game/table/CardTypes.h"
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

/// The level whose guide teaches a board card kind, or 0 for kinds that have no guide.
inline constexpr int teachingLevel(int kind) {
  using namespace CardSpecial;
  if (isPlusKind(kind)) return 10;
  switch (kind) {
    case Give:
      return 15;
    case Ice:
    case Ice_Double:
    case Hammer:
      return 30;
    case Wild:
      return 50;
    case Red:
    case Black:
      return 70;
    case Red_Wild:
    case Black_Wild:
      return 90;
    default:
      return 0;
  }
}

/// Which kinds a level file may use is the game's own rule.
using tarnvale::isLegalKind;

/// Whether `kind` waits for hammers.
inline constexpr bool isFrozenKind(int kind) { return kind == CardSpecial::Ice || kind == CardSpecial::Ice_Double; }
/// Hammer blows a frozen card needs.
inline constexpr int blowsNeeded(int kind) {
  return kind == CardSpecial::Ice_Double ? 2 : kind == CardSpecial::Ice ? 1 : 0;
}

}  // namespace tarnvale::content
