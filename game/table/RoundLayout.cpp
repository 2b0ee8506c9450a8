// The round's layout on screens from 9:21 to 3:4 (see RoundLayout.h).
#include "game/table/RoundLayout.h"

#include <algorithm>
#include <cmath>

#include "game/table/MapData.h"
#include "game/table/TableGeometry.h"

namespace tarnvale {
namespace {

// The classic 9:16 round, in canvas points: bars 120 and 100 high, the board area's top 170
// under the screen top, the stock row's cards sitting on the bottom bar with a 70-point gap
// above them for the played card's hop, the waste 18 points left of the undo button.
constexpr float kTopBarHeight = 120;
constexpr float kBottomBarHeight = 100;
constexpr float kAreaTopInset = 170;
constexpr float kHopGap = 70;
constexpr float kUndoLeftEdge = 118;
constexpr float kToolGap = 18;
constexpr float kClassicSpan = 195;
constexpr float kWasteToTop = 155;
/// A stock squeezed by a narrow screen still shows its cards as a fan.
constexpr float kMinSpan = 60;
constexpr float kTableCentreY = (kTableTop + kTableBottom) / 2;

struct Row {
  float wasteX, stockTopX, span;
};

Row rowFor(float k, float b, float halfW) {
  Row row{};
  row.wasteX = std::min(50.0f, (kUndoLeftEdge - kToolGap) * b / k - kCardWidth / 2);
  row.stockTopX = row.wasteX - kWasteToTop;
  row.span = std::min(kClassicSpan, row.stockTopX - kCardWidth / 2 + halfW / k);
  return row;
}

}  // namespace

LayoutRect boardOutline(const std::vector<CardData>& cards) {
  if (cards.empty()) return {kTableLeft, kTableBottom, kTableRight, kTableTop};
  LayoutRect r{1e9f, 1e9f, -1e9f, -1e9f};
  for (const CardData& c : cards) {
    const float rad = c.rotate * 3.14159265f / 180.0f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    for (float sx : {-0.5f, 0.5f}) {
      for (float sy : {-0.5f, 0.5f}) {
        const float x = sx * kCardWidth, y = sy * kCardHeight;
        const float px = c.position.x + x * cs - y * sn;
        const float py = c.position.y + x * sn + y * cs;
        r = {std::min(r.l, px), std::min(r.b, py), std::max(r.r, px), std::max(r.t, py)};
      }
    }
  }
  return r;
}

RoundLayout layoutRound(int pixelWidth, int pixelHeight, const LayoutRect& outline) {
  RoundLayout lay;
  const float w = pixelHeight > 0 ? 1280.0f * static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight) : 720;
  lay.screenWidth = w;
  const float b = std::min(1.0f, w / 720.0f);
  lay.barScale = b;
  lay.barWidth = w / b;
  lay.barEdgeShift = (lay.barWidth - 720.0f) / 2;
  lay.topBarY = 640 - kTopBarHeight / 2 * b;
  lay.bottomBarY = -640 + kBottomBarHeight / 2 * b;
  lay.topBar = {-w / 2, 640 - kTopBarHeight * b, w / 2, 640};
  lay.bottomBar = {-w / 2, -640, w / 2, -640 + kBottomBarHeight * b};

  // The board area keeps the table's side margins in proportion to the screen width.
  const float halfW = w * kTableRight / 720.0f;
  const float areaTop = 640 - kAreaTopInset * b;
  const float reachX = std::max({-outline.l, outline.r, 1.0f});
  const float reachY = std::max({outline.t - kTableCentreY, kTableCentreY - outline.b, 1.0f});
  // At 9:16 the cards keep their own size; the further a screen's shape is from it, the
  // more room it has on one axis, and the more a board that leaves room may grow into it.
  float k = std::max(w / 720.0f, 720.0f / w);
  k = std::min(k, halfW / reachX);
  // The area's bottom rides on the stock row, which grows with the cards:
  // k * reachY <= (areaTop - (rowBottom + 3 * 70k)) / 2.
  const float rowBottom = -640 + kBottomBarHeight * b;
  k = std::min(k, (areaTop - rowBottom) / (2 * reachY + 3 * kHopGap));
  while (k > 0.2f && rowFor(k, b, halfW).span < kMinSpan) k *= 0.99f;
  lay.boardScale = k;

  const Row row = rowFor(k, b, halfW);
  lay.wasteX = row.wasteX;
  lay.stockTopX = row.stockTopX;
  lay.stockSpan = row.span;
  const float rowY = rowBottom + kCardHeight / 2 * k;
  const float areaBottom = rowY + 2 * kHopGap * k;
  lay.boardArea = {-halfW, areaBottom, halfW, areaTop};
  lay.boardY = (areaTop + areaBottom) / 2 - kTableCentreY * k;
  // A tall screen's area is taller than the table it holds: what it has to spare brings a
  // board that keeps to one end of the table toward the middle (nothing moves at 9:16).
  const float spare = std::max(0.0f, (areaTop - areaBottom) - (kTableTop - kTableBottom) * k);
  const float offCentre = (kTableCentreY - (outline.t + outline.b) / 2) * k;
  lay.boardY += std::clamp(offCentre, -spare / 2, spare / 2);
  lay.stockY = (rowY - lay.boardY) / k;
  lay.toolLift = (rowY - lay.bottomBarY) / b - 120;
  lay.board = {outline.l * k, lay.boardY + outline.b * k, outline.r * k, lay.boardY + outline.t * k};
  lay.stockRow = {(row.stockTopX - row.span - kCardWidth / 2) * k, rowY - kCardHeight / 2 * k,
                  (row.wasteX + kCardWidth / 2) * k, rowY + kCardHeight / 2 * k};
  return lay;
}

}  // namespace tarnvale
