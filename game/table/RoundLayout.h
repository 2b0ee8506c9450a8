// Where the round's bars, board, stock row and tools sit on a screen of any shape, from the
// level's board outline. Pure numbers: the round controller applies them to its nodes, the
// layout test reads them. Depends only on the table geometry.
#pragma once

#include <vector>

namespace tarnvale {

struct CardData;

/// A rectangle in points: left, bottom, right, top.
struct LayoutRect {
  float l = 0, b = 0, r = 0, t = 0;
  float width() const { return r - l; }
  float height() const { return t - b; }
  bool overlaps(const LayoutRect& o) const { return l < o.r && o.l < r && b < o.t && o.b < t; }
  bool contains(const LayoutRect& o, float slack = 0.01f) const {
    return o.l >= l - slack && o.r <= r + slack && o.b >= b - slack && o.t <= t + slack;
  }
};

/// The outline of a level's board cards, turned cards included, in board points.
LayoutRect boardOutline(const std::vector<CardData>& cards);

struct RoundLayout {
  /// Visible canvas width in points (the height is always 1280).
  float screenWidth = 720;
  /// Scale of the top and bottom bars; their pictures stretch to `barWidth` (bar points).
  float barScale = 1;
  float barWidth = 720;
  float topBarY = 580;
  float bottomBarY = -590;
  /// How far the top bar's corner pieces (coin counter left, stars and settings right)
  /// move out toward the screen edges, in bar points.
  float barEdgeShift = 0;
  /// Scale and position of the board space ("game" and "actionNode").
  float boardScale = 1;
  float boardY = 0;
  /// Stock row and waste, in board points.
  float stockY = -470;
  float stockTopX = -105;
  float stockSpan = 195;
  float wasteX = 50;
  /// The tools keep their places in the bar but ride up or down with the stock row.
  float toolLift = 0;

  /// Where the board cards may lie (canvas points), and the board itself once placed.
  LayoutRect boardArea;
  LayoutRect board;
  /// The stock fan at its widest, with the waste card, in canvas points.
  LayoutRect stockRow;
  LayoutRect topBar;
  LayoutRect bottomBar;
};

/// Lays the round out on a screen `pixelWidth` x `pixelHeight` for a board of outline
/// `outline`. At 9:16 every position is the classic one (scale 1, stock at -470, waste at 50,
/// top card at -105); elsewhere the bars reach the screen edges and the cards grow as large
/// as the board area and the stock row allow.
RoundLayout layoutRound(int pixelWidth, int pixelHeight, const LayoutRect& outline);

}  // namespace tarnvale
