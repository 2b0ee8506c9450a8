/*
 * Builds card boards from parametric shapes and collects the usable ones in a catalogue. Each
 * template returns loose slots with a position, a turn and a layer. makeLayout mirrors them if
 * asked, sorts them into pile order, squeezes and centres them on the table, and only then works
 * out which card covers which. From the sort onward a card's index is its height in the pile, and
 * the cover lists and the depth count rest on that. layoutCatalogue runs the listed combinations
 * of template, size, order and mirroring once and keeps the boards that can be played.
 */
#include "tools/levelgen/Layouts.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <optional>

#include "game/table/TableGeometry.h"
#include "tools/levelcheck/CoverGeometry.h"

namespace tarnvale::levelgen {
namespace {

// Index of the file: sketch helpers; the templates; ordering, fitting and the catalogue.

constexpr double kPi = 3.14159265358979323846;
constexpr double H = 104;  // two cards side by side with a small gap
// Half the card pitch: a row shifted by this much has its cards centred under the gaps of its
// neighbour.
constexpr double h = H / 2;
constexpr double V = 70;  // a row half over the row behind it

double rad(double deg) { return deg * kPi / 180; }

// ---- sketch helpers -------------------------------------------------------------------

struct Sketch {
  // Placement order counts: it is the last tie-breaker when the slots are sorted into a pile.
  std::vector<Slot> s;
  // Compared only with other layers, so the size of a step has no meaning; scatter even uses
  // fractions.
  double layer = 0;

  // Coordinates are the template's own, with y growing upward and rot in degrees; makeLayout moves
  // the finished shape to the table later.
  void at(double x, double y, double rot = 0) { s.push_back({x, y, rot, layer}); }
  /// The cards placed after this lie above the ones before.
  void above() { layer += 1; }
  // The row is centred on cx whatever n is: four cards at pitch 104 stand at -156, -52, 52 and
  // 156. Odd and even widths therefore interlock by half a pitch.
  void row(int n, double y, double pitch = H, double cx = 0, double rot = 0) {
    for (int j = 0; j < n; ++j) at(cx + (j - (n - 1) / 2.0) * pitch, y, rot);
  }
  /// Rows of the given widths from y0 downward, centred, each on its own layer.
  void rows(const std::vector<int>& widths, double y0, double dy = V, double pitch = H) {
    // Widths that differ by one fall into each other's gaps. The layer is raised after the last
    // row too, so whatever a template places next already lies above the block.
    double y = y0;
    for (int w : widths) {
      row(w, y, pitch);
      y -= dy;
      above();
    }
  }
  /// Cards along an arc of a circle, angles in degrees counter-clockwise from +x; each card
  /// turned so that its long side points away from the centre.
  void arc(int n, double cx, double cy, double r, double a0, double a1, double turn = -90) {
    // Both end angles get a card, hence the division by n - 1 and the separate case for one card.
    // With a0 greater than a1 the arc runs clockwise, left to right over the top. The default turn
    // leaves a card at 90 degrees upright.
    for (int k = 0; k < n; ++k) {
      const double a = n == 1 ? a0 : a0 + (a1 - a0) * k / (n - 1);
      at(cx + r * std::cos(rad(a)), cy + r * std::sin(rad(a)), a + turn);
    }
  }
  // Includes both end points; a single card goes to the start point, which also avoids dividing by
  // zero.
  void line(int n, double x0, double y0, double x1, double y1, double rot = 0) {
    for (int k = 0; k < n; ++k) {
      const double t = n == 1 ? 0 : static_cast<double>(k) / (n - 1);
      at(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, rot);
    }
  }
  // A positive dy goes down. The cards share x and layer, so in as-built order their placement
  // decides and the lower card lies on top.
  void column(int n, double x, double yTop, double dy, double rot = 0) {
    for (int k = 0; k < n; ++k) at(x, yTop - k * dy, rot);
  }
  /// A peak: rows from the apex down, row k holding k + 1 cards on the half-card lattice.
  void peak(double ax, double ay, int rowsCount) {
    // The whole peak stays on the current layer, so it depends on a draw order by height to
    // overlap properly. Row k reaches from ax - k * h to ax + k * h.
    for (int k = 0; k < rowsCount; ++k)
      for (int j = 0; j <= k; ++j) at(ax + (2 * j - k) * h, ay - k * V);
  }
};

// Drops cards that land on the same spot (shapes built from overlapping parts).
std::vector<Slot> unique(const std::vector<Slot>& in) {
  // Only positions are compared, within one unit on both axes; the first card placed wins and
  // keeps its turn and layer. The result preserves the order of the input.
  std::vector<Slot> out;
  for (const Slot& a : in) {
    const bool dup = std::any_of(out.begin(), out.end(),
                                 [&](const Slot& b) { return std::fabs(a.x - b.x) < 1 && std::fabs(a.y - b.y) < 1; });
    if (!dup) out.push_back(a);
  }
  return out;
}

// ---- the templates --------------------------------------------------------------------

std::vector<Slot> pyramid(int size) {
  // Size 0 gives four rows with 10 cards, size 3 seven rows with 28.
  Sketch k;
  k.peak(0, 0, 4 + size);
  return k.s;
}

std::vector<Slot> invertedPyramid(int size) {
  Sketch k;
  // Widths n down to 1 on a single layer. The listed orders, not the layers, decide which row lies
  // on top.
  const int n = 4 + size;
  for (int r = 0; r < n; ++r) k.row(n - r, -r * V);
  return k.s;
}

std::vector<Slot> twinPeaks(int size) {
  Sketch k;
  // The apexes are set so that the inner base corners fall on the same spot, x = 0, and unique
  // removes one of the two. Three rows make 6 + 6 - 1 = 11 cards.
  const int rowsCount = 3 + size;
  k.peak(-(rowsCount - 1) * h, 0, rowsCount);
  k.peak((rowsCount - 1) * h, 0, rowsCount);
  return unique(k.s);
}

std::vector<Slot> threePeaks(int size) {
  Sketch k;
  // Neighbouring peaks share one base corner each: with three rows the apexes are 208 apart and 18
  // - 2 = 16 cards remain.
  const int rowsCount = 3 + size;
  for (int p = -1; p <= 1; ++p) k.peak(p * 2 * (rowsCount - 1) * h, 0, rowsCount);
  return unique(k.s);
}

std::vector<Slot> mountains(int size) {
  // Peaks of different heights standing on one base line.
  Sketch k;
  // An apex at base + (height - 1) * V puts the last row on the base line whatever the height.
  // Peaks whose heights have the same parity here share lattice spots, which unique merges;
  // otherwise, as with heights 5 and 4, their cards interleave half a card apart and both stay.
  const int heights[3] = {3 + size, 5, 4};
  const double base = -4 * V;
  const double xs[3] = {-4 * h, 0, 4 * h};
  for (int p = 0; p < 3; ++p) k.peak(xs[p], base + (heights[p] - 1) * V, heights[p]);
  return unique(k.s);
}

std::vector<Slot> diamond(int size) {
  Sketch k;
  // Widths rise to w and fall again, which makes w * w cards: 16, 25 and 36. At size 2 there are
  // eleven rows, and the step of 60 keeps them to 600 units between first and last row instead of
  // 700.
  const int w = 4 + size;
  std::vector<int> widths;
  for (int i = 1; i <= w; ++i) widths.push_back(i);
  for (int i = w - 1; i >= 1; --i) widths.push_back(i);
  k.rows(widths, 0, size == 2 ? 60 : V);
  return k.s;
}

std::vector<Slot> hexagon(int size) {
  Sketch k;
  // The neighbouring widths differ by exactly one, so the half-card interlock holds through the
  // shape. The three sizes hold 19, 27 and 30 cards.
  const std::vector<int> widths = size == 0   ? std::vector<int>{3, 4, 5, 4, 3}
                                  : size == 1 ? std::vector<int>{4, 5, 6, 5, 4, 3}
                                              : std::vector<int>{3, 4, 5, 6, 5, 4, 3};
  k.rows(widths, 0);
  return k.s;
}

std::vector<Slot> hourglass(int size) {
  Sketch k;
  // The small shape has 16 cards in five rows and the large one 26 in seven; the smaller one can
  // afford the wider row step.
  const std::vector<int> widths = size == 0 ? std::vector<int>{4, 3, 2, 3, 4} : std::vector<int>{5, 4, 3, 2, 3, 4, 5};
  k.rows(widths, 0, size == 0 ? 80 : V);
  return k.s;
}

std::vector<Slot> brickWall(int size) {
  Sketch k;
  // Six and five cards alternate, so the joints are staggered; four rows give 22 cards. One layer
  // per row only serves as a tie-breaker under the height-based orders.
  const int rowsCount = 4 + size;
  for (int r = 0; r < rowsCount; ++r) {
    k.row(r % 2 ? 5 : 6, -r * V);
    k.above();
  }
  return k.s;
}

std::vector<Slot> gridOverlay(int size) {
  // A loose grid with a second grid lying over the gaps.
  Sketch k;
  // The upper grid has one column and one row fewer and sits on the cell centres, so its cards
  // reach over the corners of up to four cards below. Size 0 has 15 + 8 = 23 cards. The layer step
  // between the grids matters because this template is listed with as-built order only.
  const int cols = 5, rowsCount = 3 + size;
  const double px = 130, py = 160;
  for (int r = 0; r < rowsCount; ++r)
    for (int c = 0; c < cols; ++c) k.at((c - (cols - 1) / 2.0) * px, -r * py);
  k.above();
  for (int r = 0; r < rowsCount - 1; ++r)
    for (int c = 0; c < cols - 1; ++c) k.at((c - (cols - 2) / 2.0) * px, -(r + 0.5) * py);
  return k.s;
}

std::vector<Slot> checker(int size) {
  Sketch k;
  // Two equal grids, the upper one 60 to the right and 40 lower. The shifts of -30 and +30 keep
  // the pair centred on x = 0.
  const int cols = 5, rowsCount = 3 + size;
  for (int r = 0; r < rowsCount; ++r)
    for (int c = 0; c < cols; ++c) k.at((c - 2) * 120 - 30, -r * 150 + 40);
  k.above();
  for (int r = 0; r < rowsCount; ++r)
    for (int c = 0; c < cols; ++c) k.at((c - 2) * 120 + 30, -r * 150);
  return k.s;
}

std::vector<Slot> columns(int size) {
  // Cascades hanging from the top, like the columns of a patience game.
  Sketch k;
  // The comparison adds one column from size 1 on. Odd columns are one card shorter, so five
  // columns of depth 4 hold 4 + 3 + 4 + 3 + 4 = 18 cards.
  const int cols = 5 + (size > 0), depth = 4 + size;
  for (int c = 0; c < cols; ++c) k.column(depth - (c % 2), (c - (cols - 1) / 2.0) * 112, 0, 44);
  return k.s;
}

std::vector<Slot> staircase(int size) {
  Sketch k;
  // All stairs share one layer, so the overlap comes from the draw order: going down a stair both
  // moves right and falls, which suits both listed orders.
  const int stairs = 4, steps = 4 + size;
  for (int s = 0; s < stairs; ++s)
    for (int i = 0; i < steps; ++i) k.at(-250 + s * 150 + i * 34, 120 - i * 52 - s * 10, -8);
  return k.s;
}

std::vector<Slot> arch(int size) {
  Sketch k;
  // The arcs share the centre (0, -120) and shrink inward, each on a higher layer. Size 3 slips a
  // row between the middle and the innermost arc: 12 + 9 + 4 + 3 = 28 cards, against 15 at size 0.
  k.arc(9 + size, 0, -120, 260, 180, 0);
  k.above();
  k.arc(6 + size, 0, -120, 150, 165, 15);
  if (size == 3) {
    k.above();
    k.row(4, -60, H);
  }
  if (size >= 2) {
    k.above();
    k.arc(3, 0, -120, 40, 150, 30);
  }
  return k.s;
}

std::vector<Slot> rainbow(int size) {
  Sketch k;
  // Three arcs around one centre, the inner ones on top. The flat row under the smallest arc
  // appears at size 2 only, for 12 + 8 + 7 + 3 = 30 cards.
  k.arc(10 + size, 0, -200, 300, 175, 5);
  k.above();
  k.arc(8, 0, -200, 210, 170, 10);
  k.above();
  k.arc(5 + std::min(size, 2), 0, -200, 120, 160, 20);
  if (size == 2) {
    k.above();
    k.row(3, -150, 120);
  }
  return k.s;
}

std::vector<Slot> bowl(int size) {
  Sketch k;
  // The centre lies on the top row and the arcs hang below it. A turn of +90 gives 360 degrees at
  // the lowest point, which normaliseTurn brings back to 0, so the bottom card is upright.
  k.row(5 + (size > 0), 260);
  k.above();
  k.arc(9, 0, 260, 300, 200, 340, 90);
  k.above();
  k.arc(6 + size, 0, 260, 190, 210, 330, 90);
  return k.s;
}

std::vector<Slot> fan(int size) {
  // A fanned hand: every card lies over the one before it.
  Sketch k;
  // The outer arc grows by two cards per size and the inner by one, from 16 cards in all at size 0
  // to 28 at size 3 with its extra row.
  const int n = 9 + size * 2;
  k.arc(n, 0, -260, 300, 150, 30);
  k.above();
  k.arc(7 + size, 0, -260, 170, 140, 40);
  if (size == 3) {
    k.above();
    k.row(3, -140, H);
  }
  return k.s;
}

std::vector<Slot> doubleFan(int size) {
  Sketch k;
  // The right sweep is the left one reflected, angle a becoming 180 - a. Both fans share a layer,
  // so where they meet the card further right lies on top, and the mirrored board differs in its
  // covers.
  const int n = 6 + size;
  k.arc(n, -150, -200, 230, 150, 60);
  k.arc(n, 150, -200, 230, 120, 30);
  k.above();
  k.row(3, -160, 110);
  return k.s;
}

std::vector<Slot> handFan(int size) {
  Sketch k;
  // The centre is far below and the radius large, which gives a flat arc of only 56 degrees with
  // its top at y = 140.
  k.arc(11 + size, 0, -420, 560, 118, 62);
  k.above();
  k.row(5, -40);
  k.above();
  k.row(4 + (size > 1), -180);
  return k.s;
}

std::vector<Slot> flower(int size) {
  Sketch k;
  // Built from the rim inward so that the centre card ends on top. Size 3 adds a wider, slightly
  // oval rim of eight: 8 + 15 + 6 + 1 = 30 cards.
  const int outer = 10 + size + (size == 3 ? 2 : 0);
  if (size == 3) {
    for (int i = 0; i < 8; ++i) {
      const double a = 90 + 45.0 * i;
      k.at(330 * std::cos(rad(a)) * 0.95, 330 * std::sin(rad(a)) * 1.05, a - 90);
    }
    k.above();
  }
  for (int i = 0; i < outer; ++i) {
    const double a = 90 + 360.0 * i / outer;
    k.at(235 * std::cos(rad(a)), 235 * std::sin(rad(a)), a - 90);
  }
  k.above();
  // The extra 30 degrees is half a step of 60, so no inner petal points straight up.
  for (int i = 0; i < 6; ++i) {
    const double a = 90 + 60.0 * i + 30;
    k.at(115 * std::cos(rad(a)), 115 * std::sin(rad(a)), a - 90);
  }
  k.above();
  k.at(0, 0);
  return k.s;
}

std::vector<Slot> ring(int size) {
  Sketch k;
  // The step divides by n, not n - 1, because a full circle would otherwise put the last card on
  // the first. Using the angle itself as turn lays the long sides along the circle.
  const int n = 12 + size * 2;
  for (int i = 0; i < n; ++i) {
    const double a = 360.0 * i / n;
    k.at(250 * std::cos(rad(a)), 250 * std::sin(rad(a)), a);
  }
  k.above();
  k.row(3, 50, H);
  k.row(2, -50, H);
  return k.s;
}

std::vector<Slot> twinRings(int size) {
  Sketch k;
  // Centres 340 apart and a radius of 140 leave 60 between the nearest points of the two circles,
  // so facing cards can overlap. One card in each middle brings size 0 to 16.
  const int n = 7 + size;
  for (int side = -1; side <= 1; side += 2)
    for (int i = 0; i < n; ++i) {
      const double a = 90 + 360.0 * i / n;
      k.at(side * 170 + 140 * std::cos(rad(a)), 140 * std::sin(rad(a)), a - 90);
    }
  k.above();
  k.at(-170, 0);
  k.at(170, 0);
  return k.s;
}

std::vector<Slot> spiral(int size) {
  Sketch k;
  // The angle t is in radians here and is converted only for the turn. Every card has its own
  // layer, so as-built order piles the spiral from the centre outward; with 16 cards the last t is
  // 7.2 and the radius about 309.
  const int n = 16 + size * 3;
  for (int i = 0; i < n; ++i) {
    const double t = 0.9 + i * 0.42;
    const double r = 35 + 38 * t;
    k.at(r * std::cos(t), r * std::sin(t), t * 180 / kPi - 90);
    k.above();
  }
  return k.s;
}

std::vector<Slot> zigzag(int size) {
  // A path that runs right, back left and right again; each card over the one before.
  Sketch k;
  // A leg ends 40 lower than it starts, and the next begins on the same side 160 below that: leg 0
  // goes from 230 to 190, leg 1 starts at 30. perLeg is at least 6, so the division is defined.
  const int perLeg = 6 + size;
  for (int leg = 0; leg < 3; ++leg) {
    const double y = 230 - leg * 200;
    for (int i = 0; i < perLeg; ++i) {
      const double t = static_cast<double>(i) / (perLeg - 1);
      const double x = leg % 2 ? 280 - 560 * t : -280 + 560 * t;
      k.at(x, y - t * 40, leg % 2 ? 6 : -6);
      k.above();
    }
  }
  return k.s;
}

std::vector<Slot> vShape(int size) {
  Sketch k;
  // The inner V has two cards fewer per arm and lies on the outer one. Size 0 makes 10 + 6 = 16
  // cards.
  const int n = 5 + size;
  k.line(n, -290, 300, -40, -160, 28);
  k.line(n, 290, 300, 40, -160, -28);
  k.above();
  k.line(n - 2, -160, 300, -20, 20, 20);
  k.line(n - 2, 160, 300, 20, 20, -20);
  return k.s;
}

std::vector<Slot> wShape(int size) {
  Sketch k;
  // The two middle strokes meet at exactly (0, 200), so unique drops the second card there and the
  // first stroke's turn stays. The outer joints are 40 apart and keep both cards: 16 - 1 = 15 at
  // size 0.
  const int n = 4 + size;
  k.line(n, -300, 280, -160, -120, 18);
  k.line(n, -120, -120, 0, 200, -18);
  k.line(n, 0, 200, 120, -120, 18);
  k.line(n, 160, -120, 300, 280, -18);
  return unique(k.s);
}

std::vector<Slot> mShape(int size) {
  Sketch k;
  // The diagonals share the point (0, -20), where only the card of the first one survives with its
  // turn of 30.
  const int n = 4 + size;
  k.line(n, -290, -150, -200, 250, 0);
  k.line(n, -150, 230, 0, -20, 30);
  k.line(n, 150, 230, 0, -20, -30);
  k.line(n, 290, -150, 200, 250, 0);
  return unique(k.s);
}

std::vector<Slot> xShape(int size) {
  Sketch k;
  // The strokes cross at (0, 70). With an even n neither has a card there and the added centre
  // card stays; with an odd n both do, and unique keeps only the lowest. Sizes 0 and 1 therefore
  // both come to 13 cards.
  const int n = 6 + size;
  k.line(n, -270, 290, 270, -150, -35);
  k.above();
  k.line(n, 270, 290, -270, -150, 35);
  k.above();
  k.at(0, 70);
  return unique(k.s);
}

std::vector<Slot> cross(int size) {
  Sketch k;
  // The beam has an even number of cards, so none stands at x = 0 where the column runs and the
  // two parts cover each other by halves.
  k.column(6 + size, 0, 330, 82);
  k.above();
  k.row(6, 80, 108);
  k.above();
  k.row(2, 80, 200);
  return unique(k.s);
}

std::vector<Slot> frame(int size) {
  Sketch k;
  // Six cards at pitch 104 end at x = -260 and 260, where the sides stand. The side cards divide
  // the 480 between the two rows evenly: at size 0 they are at y = 160 and 0.
  const int across = 6;
  k.row(across, 320);
  k.row(across, -160);
  for (int i = 0; i < 2 + size; ++i) {
    const double y = 320 - (i + 1) * 480.0 / (3 + size);
    k.at(-260, y);
    k.at(260, y);
  }
  k.above();
  k.row(4, 240, 110);
  k.row(4, -80, 110);
  k.above();
  k.row(3, 80, 120);
  return k.s;
}

std::vector<Slot> heart(int size) {
  Sketch k;
  // Equal steps of t, not of distance, so the spacing along the outline varies. n stays even,
  // which guarantees a card at t = pi, the lower tip at y = -289; t = 0 gives the notch at y = 85.
  const int n = 16 + size * 2;
  for (int i = 0; i < n; ++i) {
    const double t = 2 * kPi * i / n;
    const double x = 16 * std::pow(std::sin(t), 3);
    const double y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    k.at(x * 17, y * 17, 0);
  }
  k.above();
  k.row(3, 90, H);
  k.row(2, -20, H);
  return k.s;
}

std::vector<Slot> crown(int size) {
  Sketch k;
  // The prongs are two card pitches apart and the middle one 40 higher. They stop growing at size
  // 2; size 3 adds a third row below instead, for 31 cards.
  for (int c : {-1, 0, 1})
    for (int i = 0; i < 3 + std::min(size, 2); ++i) k.at(c * 208, 300 - i * 60 - (c == 0 ? 0 : 40));
  k.above();
  k.row(5, 60);
  k.above();
  k.row(6, -20);
  if (size == 3) {
    k.above();
    k.row(5, -100);
  }
  return k.s;
}

std::vector<Slot> bridge(int size) {
  Sketch k;
  // The two piers share the lowest layer, with the arc and then the roadway over them; size only
  // lengthens the piers.
  k.column(4 + size, -270, 300, 75);
  k.column(4 + size, 270, 300, 75);
  k.above();
  k.arc(7, 0, -60, 200, 160, 20);
  k.above();
  k.row(4, -130, H);
  return k.s;
}

std::vector<Slot> towers(int size) {
  Sketch k;
  // Integer division makes the inner towers grow only at size 3: heights go from 5, 6, 6, 5 to 8,
  // 7, 7, 8. Every second tower hangs 40 lower, so the picture is not its own mirror image.
  const int heights[4] = {5 + size, 6 + size / 3, 6 + size / 3, 5 + size};
  for (int c = 0; c < 4; ++c) k.column(heights[c], (c - 1.5) * 160, 300 - (c % 2) * 40, 58);
  return k.s;
}

std::vector<Slot> wave(int size) {
  Sketch k;
  // Each card is turned to the slope of the curve under it, the derivative of 38 * sin(x / 95 +
  // phase), so no turn exceeds about 22 degrees. The phase moves the crests from row to row.
  const int rowsCount = 3 + (size > 0);
  for (int r = 0; r < rowsCount; ++r) {
    for (int i = 0; i < 6; ++i) {
      const double x = (i - 2.5) * 112;
      const double phase = r * 0.9;
      const double y = 240 - r * 135 + 38 * std::sin(x / 95 + phase);
      const double slope = 38 / 95.0 * std::cos(x / 95 + phase);
      k.at(x, y, std::atan(slope) * 180 / kPi);
    }
    k.above();
  }
  if (size == 2) k.row(3, -220, 150);
  return k.s;
}

std::vector<Slot> butterfly(int size) {
  Sketch k;
  // The right wing reflects the left one: 110 to 250 becomes 70 to -70. Inner wings and then the
  // body lie on top.
  const int n = 5 + size;
  k.arc(n, -60, 80, 210, 110, 250, 90);
  k.arc(n, 60, 80, 210, 70, -70, 90);
  k.above();
  k.arc(3, -60, 80, 110, 140, 220, 90);
  k.arc(3, 60, 80, 110, 40, -40, 90);
  k.above();
  k.column(3, 0, 220, 110);
  return k.s;
}

std::vector<Slot> star(int size) {
  Sketch k;
  // Rings are placed from the tips inward so that the centre comes out on top. The five extra
  // cards of size 2 stand at 126 degrees and on, halfway between the arms, for 21 cards.
  const int perArm = 2 + (size > 0);
  for (int r = perArm; r >= 1; --r) {
    for (int arm = 0; arm < 5; ++arm) {
      const double a = 90 + 72 * arm;
      const double d = r * 95.0;
      k.at(d * std::cos(rad(a)), d * std::sin(rad(a)), a - 90);
    }
    k.above();
  }
  k.at(0, 0);
  if (size == 2) {
    k.above();
    for (int arm = 0; arm < 5; ++arm) {
      const double a = 126 + 72 * arm;
      k.at(170 * std::cos(rad(a)), 170 * std::sin(rad(a)), a - 90);
    }
  }
  return k.s;
}

std::vector<Slot> tree(int size) {
  Sketch k;
  // Each block of rows leaves a raised layer behind, so a lower tier lies over the one above it
  // and the trunk over them all in as-built order.
  k.rows({1, 2, 3}, 330);
  k.rows({2, 3, 4}, 150);
  if (size > 0) k.rows({3, 4, 5}, -30 - (size - 1) * 10);
  k.column(2, 0, -140, 70);
  return k.s;
}

std::vector<Slot> pagoda(int size) {
  Sketch k;
  // The widths go up by two and back by one. A step of two keeps the cards in the same columns,
  // while a step of one shifts them by half a card; the two sizes hold 24 and 28 cards.
  const std::vector<int> widths =
      size == 0 ? std::vector<int>{2, 4, 3, 5, 4, 6} : std::vector<int>{1, 3, 2, 4, 3, 5, 4, 6};
  k.rows(widths, 300, size == 0 ? 90 : 72);
  return k.s;
}

std::vector<Slot> chevrons(int size) {
  Sketch k;
  // Each chevron is one layer with its point upward, since the arm cards sink by 36 per step
  // outward. A later chevron lies over the one above it; the sizes hold 21, 27 and 36 cards.
  const int count = 3 + (size > 1);
  for (int c = 0; c < count; ++c) {
    const double y = 250 - c * 125;
    const int side = 3 + (size > 0);
    for (int i = side; i >= 1; --i) {
      k.at(-i * 78, y - i * 36, 24);
      k.at(i * 78, y - i * 36, -24);
    }
    k.at(0, y);
    k.above();
  }
  return k.s;
}

std::vector<Slot> arrowUp(int size) {
  Sketch k;
  // The shaft starts below the four rows of the head, and the pair at the foot moves down 40 per
  // size as the shaft gets longer.
  k.rows({1, 2, 3, 4}, 330);
  k.column(3 + size, 0, 30, 80);
  k.above();
  k.row(2, -160 - size * 40, 150);
  return k.s;
}

std::vector<Slot> windmill(int size) {
  Sketch k;
  // Each blade has its own layer, so the four are stacked in turn around the hub. Cards at odd
  // distances are turned a further quarter, which makes them alternate along the blade.
  const int blade = 3 + (size > 0);
  for (int b = 0; b < 4; ++b) {
    const double a = 45 + 90 * b;
    for (int i = blade; i >= 1; --i)
      k.at(i * 88 * std::cos(rad(a)), i * 88 * std::sin(rad(a)) + 40, a - 90 + 90 * (i % 2));
    k.above();
  }
  k.at(0, 40);
  return k.s;
}

std::vector<Slot> pinwheel(int size) {
  Sketch k;
  // The constant 35 degrees added to the turn skews every card the same way around the centre, so
  // the mirrored board spins in the opposite direction.
  const int n = 8 + size * 2;
  for (int i = 0; i < n; ++i) {
    const double a = 360.0 * i / n;
    k.at(200 * std::cos(rad(a)), 200 * std::sin(rad(a)) + 40, a + 35);
  }
  k.above();
  for (int i = 0; i < 4; ++i) {
    const double a = 45 + 90.0 * i;
    k.at(80 * std::cos(rad(a)), 80 * std::sin(rad(a)) + 40, a + 35);
  }
  k.above();
  k.at(0, 40);
  return k.s;
}

std::vector<Slot> scatter(int size) {
  // A tossed pile: a loose grid with every card pushed and turned a little, always the
  // same way (a fixed sequence, not chance), each card above the ones before.
  Sketch k;
  const int cols = 5, rowsCount = 4 + size;
  // The seed depends on size only, so a given size comes out the same on each run. Unsigned
  // arithmetic wraps by definition, which the generator relies on.
  uint32_t state = 0x9E3779B9u + static_cast<uint32_t>(size) * 7919u;
  auto next = [&state]() {
    state = state * 1664525u + 1013904223u;
    // Drops the low eight bits, the least random ones in a generator of this kind, and maps the
    // rest to -1 up to but not including 1.
    return static_cast<double>(state >> 8) / static_cast<double>(1u << 24) * 2 - 1;
  };
  std::vector<Slot> grid;
  // Each card takes four values, for x, y, turn and layer. Inside braces C++ evaluates them left
  // to right, so the sequence is fixed; adding or removing a draw would change every later card.
  // The drawn layer gives as-built order a mixed but repeatable pile.
  for (int r = 0; r < rowsCount; ++r)
    for (int c = 0; c < cols; ++c)
      grid.push_back({(c - 2) * 118 + next() * 22, 280 - r * 120 + next() * 18, next() * 22, next()});
  return grid;
}

std::vector<Slot> tiltedRows(int size) {
  Sketch k;
  // Rows alternate in both width and tilt: 5, 4, 5, 4 at size 0, the wider ones at -12 degrees and
  // the narrower at 12.
  const int rowsCount = 4 + (size > 0);
  for (int r = 0; r < rowsCount; ++r) {
    k.row(5 + (size > 1) - (r % 2), 250 - r * 115, 120, 0, r % 2 ? 12 : -12);
    k.above();
  }
  return k.s;
}

std::vector<Slot> diagonalBands(int size) {
  Sketch k;
  // Each band is 480 wide and falls by 180; the next starts 40 further right and 170 lower. The
  // first runs from (-280, 300) to (200, 120).
  const int bands = 3, per = 5 + size;
  for (int b = 0; b < bands; ++b) {
    k.line(per, -280 + b * 40, 300 - b * 170, 280 - (2 - b) * 40, 120 - b * 170, -18);
    k.above();
  }
  return k.s;
}

std::vector<Slot> twinTowersArch(int size) {
  Sketch k;
  // The pillars are the lowest layer, the arch rests on them and the middle column, the only other
  // part that grows with size, lies on top.
  k.column(5 + size, -230, 310, 62);
  k.column(5 + size, 230, 310, 62);
  k.above();
  k.arc(5, 0, 90, 140, 160, 20);
  k.above();
  k.column(2 + size, 0, 60, 80);
  return k.s;
}

std::vector<Slot> lattice(int size) {
  // A diamond lattice of tilted cards, like a woven fence.
  Sketch k;
  // Odd rows move right by about half of the 125 pitch and lean the other way, so cards of
  // neighbouring rows cross.
  const int rowsCount = 4 + size;
  for (int r = 0; r < rowsCount; ++r) {
    for (int c = 0; c < 5; ++c) k.at((c - 2) * 125 + (r % 2) * 62, 270 - r * 100, r % 2 ? 30 : -30);
    k.above();
  }
  return k.s;
}

std::vector<Slot> kite(int size) {
  Sketch k;
  // The upper rows end at y = 72 and the lower block starts one step below at size 0, y = 10.
  // Going from five cards straight to three keeps them in the same columns.
  k.rows({1, 2, 3, 4, 5}, 320, 62);
  k.rows({3, 2, 1}, 10 - size * 5, 62);
  k.column(2 + size, 0, -180, 55, 15);
  return k.s;
}

std::vector<Slot> horseshoe(int size) {
  Sketch k;
  // The outer arc covers 250 degrees and is open at the bottom. The two single cards stand there
  // as feet, on the top layer.
  k.arc(11 + size, 0, 60, 250, 215, -35);
  k.above();
  k.arc(7, 0, 60, 145, 200, -20);
  k.above();
  k.at(-190, -200);
  k.at(190, -200);
  return k.s;
}

std::vector<Slot> stackedRows(int size) {
  // Rows lying one over the next with only the top edge of each showing.
  Sketch k;
  // Even rows have four cards and odd rows five, so five rows hold 22. A wider pitch than usual
  // leaves gaps inside a row.
  const int rowsCount = 5 + size;
  for (int r = 0; r < rowsCount; ++r) {
    k.row(r % 2 ? 5 : 4, 300 - r * 95, 118);
    k.above();
  }
  return k.s;
}

std::vector<Slot> islands(int size) {
  // Small separate piles, each three deep.
  Sketch k;
  // The sixth spot is used from size 1 on. Cards are dealt layer by layer across the piles, each
  // layer 14 to the right and 34 lower, with the lean changing between neighbouring piles and
  // layers.
  const double spots[6][2] = {{-220, 250}, {0, 290}, {220, 250}, {-220, -60}, {0, -20}, {220, -60}};
  const int piles = 5 + (size > 0);
  for (int layer = 0; layer < 3 + (size > 1); ++layer) {
    for (int p = 0; p < piles; ++p)
      k.at(spots[p][0] + (layer - 1) * 14, spots[p][1] - layer * 34, (layer % 2 ? 8 : -8) * (p % 2 ? 1 : -1));
    k.above();
  }
  return k.s;
}

std::vector<Slot> cascadeSteps(int size) {
  // Three stairs down to the middle, each step over the one above it.
  Sketch k;
  // Both stairs place one step per layer and close in by 45: at size 0 they stop at x = -120 and
  // 120, at size 2 at -30 and 30, where the last pair overlaps.
  const int steps = 5 + size;
  for (int i = 0; i < steps; ++i) {
    k.at(-300 + i * 45, 320 - i * 60, -15);
    k.at(300 - i * 45, 320 - i * 60, 15);
    k.above();
  }
  k.row(3, -60, H);
  return k.s;
}

std::vector<Slot> eye(int size) {
  Sketch k;
  // The lids are arcs of equal radius around centres far below and far above. Their ends share an
  // x but lie about 43 apart in y, so the corners keep both cards.
  const int n = 7 + size;
  k.arc(n, 0, -220, 380, 135, 45);
  k.arc(n, 0, 360, 380, 225, 315, 90);
  k.above();
  k.row(3, 70, H);
  k.above();
  k.at(0, 70);
  return unique(k.s);
}

}  // namespace

// The text becomes part of each layout's name, so changing one renames the boards built with it.
const char* drawOrderName(DrawOrder order) {
  switch (order) {
    case DrawOrder::AsBuilt: return "as-built";
    case DrawOrder::BottomFront: return "bottom-front";
    case DrawOrder::TopFront: return "top-front";
    case DrawOrder::OuterFront: return "outer-front";
    case DrawOrder::InnerFront: return "inner-front";
    case DrawOrder::LeftToRight: return "left-to-right";
  }
  return "?";
}

// Each entry gives the name, the number of sizes, the draw orders to try, whether a mirrored copy
// would be redundant, and the builder. Builders are called with sizes from 0 to that number less
// one, so a builder and its count must change together. Entry order sets the catalogue order:
// inserting one shifts the position of later layouts.
const std::vector<LayoutTemplate>& layoutTemplates() {
  using O = DrawOrder;
  static const std::vector<LayoutTemplate> all = {
      {"pyramid", 4, {O::BottomFront}, true, pyramid},
      {"inverted-pyramid", 3, {O::TopFront, O::InnerFront}, true, invertedPyramid},
      {"twin-peaks", 3, {O::BottomFront}, true, twinPeaks},
      {"three-peaks", 2, {O::BottomFront}, true, threePeaks},
      {"mountains", 2, {O::BottomFront}, false, mountains},
      {"diamond", 3, {O::BottomFront, O::OuterFront, O::AsBuilt}, true, diamond},
      {"hexagon", 3, {O::BottomFront, O::OuterFront, O::InnerFront}, true, hexagon},
      {"hourglass", 2, {O::BottomFront, O::OuterFront, O::TopFront}, true, hourglass},
      {"brick-wall", 4, {O::BottomFront, O::TopFront}, true, brickWall},
      {"grid-overlay", 3, {O::AsBuilt}, true, gridOverlay},
      {"checker", 2, {O::AsBuilt, O::BottomFront}, false, checker},
      {"columns", 4, {O::BottomFront}, true, columns},
      {"staircase", 3, {O::BottomFront, O::LeftToRight}, false, staircase},
      {"arch", 4, {O::AsBuilt, O::OuterFront}, true, arch},
      {"rainbow", 3, {O::AsBuilt, O::OuterFront}, true, rainbow},
      {"bowl", 3, {O::AsBuilt, O::BottomFront}, true, bowl},
      {"fan", 4, {O::LeftToRight, O::AsBuilt}, false, fan},
      {"double-fan", 3, {O::AsBuilt, O::LeftToRight}, false, doubleFan},
      {"hand-fan", 3, {O::AsBuilt, O::LeftToRight}, false, handFan},
      {"flower", 4, {O::AsBuilt, O::OuterFront}, true, flower},
      {"ring", 3, {O::AsBuilt, O::OuterFront}, true, ring},
      {"twin-rings", 3, {O::AsBuilt, O::OuterFront}, true, twinRings},
      {"spiral", 3, {O::AsBuilt, O::InnerFront}, false, spiral},
      {"zigzag", 3, {O::AsBuilt, O::BottomFront}, false, zigzag},
      {"v-shape", 3, {O::AsBuilt, O::BottomFront, O::TopFront}, true, vShape},
      {"w-shape", 3, {O::BottomFront, O::TopFront, O::LeftToRight}, true, wShape},
      {"m-shape", 3, {O::BottomFront, O::TopFront, O::InnerFront}, true, mShape},
      {"x-shape", 3, {O::AsBuilt, O::OuterFront}, false, xShape},
      {"cross", 3, {O::AsBuilt, O::BottomFront}, true, cross},
      {"frame", 3, {O::AsBuilt, O::OuterFront}, true, frame},
      {"heart", 3, {O::AsBuilt, O::OuterFront, O::BottomFront}, true, heart},
      {"crown", 4, {O::AsBuilt, O::BottomFront}, true, crown},
      {"bridge", 3, {O::AsBuilt, O::BottomFront}, true, bridge},
      {"towers", 4, {O::BottomFront, O::TopFront}, false, towers},
      {"wave", 3, {O::BottomFront, O::AsBuilt}, false, wave},
      {"butterfly", 3, {O::AsBuilt, O::OuterFront}, true, butterfly},
      {"star", 3, {O::AsBuilt, O::OuterFront}, false, star},
      {"tree", 3, {O::BottomFront, O::AsBuilt}, true, tree},
      {"pagoda", 2, {O::BottomFront, O::AsBuilt}, true, pagoda},
      {"chevrons", 3, {O::AsBuilt, O::BottomFront}, true, chevrons},
      {"arrow", 3, {O::BottomFront, O::AsBuilt}, true, arrowUp},
      {"windmill", 3, {O::AsBuilt, O::InnerFront}, false, windmill},
      {"pinwheel", 3, {O::AsBuilt, O::OuterFront}, false, pinwheel},
      {"scatter", 3, {O::AsBuilt, O::BottomFront}, false, scatter},
      {"tilted-rows", 3, {O::BottomFront, O::TopFront}, true, tiltedRows},
      {"diagonal-bands", 3, {O::AsBuilt, O::BottomFront}, false, diagonalBands},
      {"towers-and-arch", 3, {O::AsBuilt, O::BottomFront}, true, twinTowersArch},
      {"lattice", 3, {O::AsBuilt, O::TopFront}, false, lattice},
      {"kite", 3, {O::BottomFront, O::AsBuilt}, true, kite},
      {"horseshoe", 3, {O::AsBuilt, O::OuterFront}, true, horseshoe},
      {"stacked-rows", 4, {O::BottomFront, O::TopFront}, true, stackedRows},
      {"islands", 3, {O::AsBuilt}, false, islands},
      {"cascade-steps", 3, {O::AsBuilt, O::BottomFront}, true, cascadeSteps},
      {"eye", 3, {O::AsBuilt, O::OuterFront}, true, eye},
  };
  return all;
}

namespace {

// A card turned by r and by r + 180 has the same outline; keep every turn within
// -90..90 so no card is shown upside down.
double normaliseTurn(double r) {
  while (r > 90) r -= 180;
  while (r <= -90) r += 180;
  // The lower bound is open: -90 comes out as 90, and a turn of 360 as 0.
  return r;
}

// Snaps to the half-unit grid, 10.3 becoming 10.5. Halves are exact in a float, so the later
// narrowing loses nothing.
double roundHalf(double v) { return std::round(v * 2) / 2; }

// Returns the slots from the bottom of the pile to the top: the larger the key, the later a card
// comes and the higher it lies. The list must not be empty, because the centre is an average;
// makeLayout checks this first.
std::vector<Slot> ordered(std::vector<Slot> slots, DrawOrder order) {
  double cx = 0, cy = 0;
  for (const Slot& s : slots) cx += s.x, cy += s.y;
  cx /= static_cast<double>(slots.size());
  cy /= static_cast<double>(slots.size());
  std::vector<double> key(slots.size());
  for (size_t i = 0; i < slots.size(); ++i) {
    const Slot& s = slots[i];
    // Measured from the mean of the card centres, which need not be the middle of the outline when
    // a shape is heavier on one side.
    const double dist = std::hypot(s.x - cx, s.y - cy);
    switch (order) {
      case DrawOrder::AsBuilt: key[i] = s.layer; break;
      case DrawOrder::BottomFront: key[i] = -s.y; break;
      case DrawOrder::TopFront: key[i] = s.y; break;
      case DrawOrder::OuterFront: key[i] = dist; break;
      case DrawOrder::InnerFront: key[i] = -dist; break;
      case DrawOrder::LeftToRight: key[i] = s.x; break;
    }
  }
  std::vector<size_t> idx(slots.size());
  std::iota(idx.begin(), idx.end(), 0);
  // Ties keep the template's order, then left before right, so the result never depends on
  // the sort's whims.
  std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) {
    // The tolerance keeps rounding noise from sines and cosines from ordering cards that are meant
    // to be level.
    if (std::fabs(key[a] - key[b]) > 1e-6) return key[a] < key[b];
    // In as-built order the layer is already the key, so comparing it again would add nothing.
    if (order != DrawOrder::AsBuilt && std::fabs(slots[a].layer - slots[b].layer) > 1e-6)
      return slots[a].layer < slots[b].layer;
    // A row or arc on a single layer thus overlaps from left to right in as-built order, whichever
    // way it was placed. Cards with equal x as well keep their placement order through the stable
    // sort.
    return slots[a].x < slots[b].x - 1e-6;
  });
  std::vector<Slot> out;
  for (size_t i : idx) out.push_back(slots[i]);
  return out;
}

// Scale acts on the positions only, not on the cards, so squeezing pushes cards together and
// enlarges the overlaps. Cover lists are left empty for linkCovers.
std::vector<CardData> toCards(const std::vector<Slot>& slots, double scale, double cx, double cy) {
  std::vector<CardData> cards(slots.size());
  for (size_t i = 0; i < slots.size(); ++i) {
    CardData& c = cards[i];
    // The key repeats the index, and with it the place in the pile.
    c.key = static_cast<int32_t>(i);
    c.color = 1;
    // Rounding comes after scaling and shifting, so the fit test and the cover test see the very
    // numbers the board will hold.
    c.position.x = static_cast<float>(roundHalf(slots[i].x * scale + cx));
    c.position.y = static_cast<float>(roundHalf(slots[i].y * scale + cy));
    c.rotate = static_cast<float>(roundHalf(normaliseTurn(slots[i].rot)));
  }
  return cards;
}

struct Bounds {
  // Starts inside out so that the first corner replaces all four values.
  double left = 1e9, bottom = 1e9, right = -1e9, top = -1e9;
};

// Works on the card corners rather than the centres, so turned cards count with their full reach.
Bounds outlineBounds(const std::vector<CardData>& cards) {
  Bounds b;
  for (const CardData& c : cards)
    for (const content::Point& p : content::cardOutline(c)) {
      b.left = std::min(b.left, p.x);
      b.right = std::max(b.right, p.x);
      b.bottom = std::min(b.bottom, p.y);
      b.top = std::max(b.top, p.y);
    }
  return b;
}

// Counts the cards in the longest run of one lying over another: 0 for an empty board, 1 if
// nothing overlaps. Needs the lists from linkCovers. If card 2 covers card 1 and card 1 covers
// card 0, the pass sets 1, 2 and then 3.
int longestChain(const std::vector<CardData>& cards) {
  // Cards only cover cards of lower index, so one pass from the top of the pile suffices.
  std::vector<int> chain(cards.size(), 1);
  int best = cards.empty() ? 0 : 1;
  for (size_t i = cards.size(); i-- > 0;) {
    for (int32_t j : cards[i].preCardList) chain[i] = std::max(chain[i], chain[static_cast<size_t>(j)] + 1);
    best = std::max(best, chain[i]);
  }
  return best;
}

}  // namespace

// Replaces whatever lists the cards had. It has to run again after a change of a turn, of the pile
// order or of the distance between cards.
void linkCovers(std::vector<CardData>& cards) {
  const auto lists = content::coverListsFromPicture(cards);
  for (size_t i = 0; i < cards.size(); ++i) cards[i].preCardList = lists[i];
}

// Looks at positions, turns and pile order before any cover list exists; makeLayout calls it ahead
// of linkCovers.
bool boardFits(const std::vector<CardData>& cards) {
  for (const CardData& c : cards)
    if (!content::insideTable(content::cardOutline(c))) return false;
  // Overlaps smaller than a thumbnail would flip on a rounding difference.
  return !content::hasNearGraze(cards, 40.0);
}

// Tries the move on a copy, so a refused shift leaves the board untouched. The cards move
// together, which is why the cover lists are kept. Nothing is rounded here: offsets in half units
// keep the board on its grid.
bool shiftBoard(std::vector<CardData>& cards, double dx, double dy) {
  std::vector<CardData> moved = cards;
  for (CardData& c : moved) {
    c.position.x = static_cast<float>(c.position.x + dx);
    c.position.y = static_cast<float>(c.position.y + dy);
  }
  if (!boardFits(moved)) return false;
  cards = std::move(moved);
  return true;
}

// Gives nothing when the template is empty or no tried scale passes. The largest scale that fits
// wins, since the loop returns at the first success.
std::optional<Layout> makeLayout(const LayoutTemplate& t, int size, DrawOrder order, bool mirrored) {
  std::vector<Slot> slots = t.build(size);
  if (slots.empty()) return std::nullopt;
  if (mirrored)
    for (Slot& s : slots) {
      // A reflection reverses the turn as well as x. It comes before the sort, so a left-to-right
      // pile still runs left to right in the mirrored picture.
      s.x = -s.x;
      s.rot = -s.rot;
    }
  slots = ordered(std::move(slots), order);

  // Centre the picture in the table, squeezing it a little at a time when it is too big.
  const double tableCx = (kTableLeft + kTableRight) / 2.0;
  const double tableCy = (kTableBottom + kTableTop) / 2.0;
  // Small steps of 0.015 down to about three quarters of full size; beyond that the board is given
  // up.
  for (double scale = 1.0; scale >= 0.745; scale -= 0.015) {
    // Placed around the origin just to measure the extent; the cards are made again once the
    // offset is known.
    std::vector<CardData> cards = toCards(slots, scale, 0, 0);
    const Bounds b = outlineBounds(cards);
    if (b.right - b.left > kTableRight - kTableLeft || b.top - b.bottom > kTableTop - kTableBottom) continue;
    // Centres the outline, not the card centres. Whole units keep the cards on the half-unit grid:
    // an outline from -200 to 210 on a table centred at 0 moves by -5.
    const double dx = std::round(tableCx - (b.left + b.right) / 2);
    const double dy = std::round(tableCy - (b.bottom + b.top) / 2);
    cards = toCards(slots, scale, dx, dy);
    // A smaller scale may still succeed after a near graze, because the overlaps change with it.
    if (!boardFits(cards)) continue;
    // Must follow the final placement and precede the two figures below, which both read the
    // lists.
    linkCovers(cards);
    Layout out;
    out.family = t.name;
    // Distinct for each combination, for example "fan/1/left-to-right/mirrored".
    out.name =
        std::string(t.name) + "/" + std::to_string(size) + "/" + drawOrderName(order) + (mirrored ? "/mirrored" : "");
    out.cards = std::move(cards);
    // An empty list means no card lies on this one, so it is open at the start.
    out.faceUp = static_cast<int>(
        std::count_if(out.cards.begin(), out.cards.end(), [](const CardData& c) { return c.preCardList.empty(); }));
    out.depth = longestChain(out.cards);
    return out;
  }
  return std::nullopt;
}

// Built on the first call, which bears the whole cost, and then kept for the rest of the run, so
// references into it stay valid. The order is fixed by template, then size, draw order and
// mirroring.
const std::vector<Layout>& layoutCatalogue() {
  static const std::vector<Layout> all = [] {
    std::vector<Layout> out;
    for (const LayoutTemplate& t : layoutTemplates())
      for (int size = 0; size < t.sizes; ++size)
        for (DrawOrder order : t.orders)
          for (int m = 0; m < (t.symmetric ? 1 : 2); ++m) {
            auto layout = makeLayout(t, size, order, m == 1);
            // A board needs a few open cards to start from and something to dig into.
            if (!layout || layout->faceUp < 2 || layout->depth < 2) continue;
            // More than six tenths open would leave too little hidden. The arithmetic is in whole
            // numbers: 17 cards allow 102 / 10 = 10 open ones, and 11 are refused.
            if (layout->faceUp > static_cast<int>(layout->cards.size()) * 6 / 10) continue;
            out.push_back(std::move(*layout));
          }
    return out;
  }();
  return all;
}

}  // namespace tarnvale::levelgen
