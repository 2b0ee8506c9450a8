// The picture of a board: each card's outline on the table (size, rotation, the enlarged
// picture of double-rank cards) and the covering rule read off it: a card covers another
// exactly when it is drawn above it (higher index) and their outlines share more than
// kCoverMinOverlapArea. The level generator writes preCardList from this and the level
// checker compares every level file with it. Depends on the level records and the table
// geometry of game/table.
#pragma once

#include <array>
#include <vector>

#include "game/table/MapData.h"

namespace tarnvale::content {

struct Point {
  double x = 0;
  double y = 0;
};

/// The four corners of a card's outline, counter-clockwise.
using Outline = std::array<Point, 4>;

/// Outline of a card of `kind` centred at (x, y), turned by `rotateDeg` (counter-clockwise,
/// as the scene graph turns nodes about the screen normal).
Outline cardOutline(double x, double y, double rotateDeg, int kind);
Outline cardOutline(const CardData& card);

/// Area shared by two outlines (0 when they are apart or only touch).
double overlapArea(const Outline& a, const Outline& b);

/// Whether two outlines overlap enough for the upper one to cover the lower one.
bool outlinesOverlap(const Outline& a, const Outline& b);

/// For every board card, the cards that cover it by the picture, in increasing order:
/// exactly the preCardList the level file must hold.
std::vector<std::vector<int32_t>> coverListsFromPicture(const std::vector<CardData>& cards);

/// Whether the whole outline lies inside the table area.
bool insideTable(const Outline& outline);

/// Pairs whose overlap is positive but so small that a rounding difference could flip the
/// covering rule; the generator keeps layouts clear of them.
bool hasNearGraze(const std::vector<CardData>& cards, double margin);

}  // namespace tarnvale::content
