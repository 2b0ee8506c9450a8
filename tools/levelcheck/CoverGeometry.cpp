#include "tools/levelcheck/CoverGeometry.h"

#include <algorithm>
#include <cmath>

#include "game/table/Card.h"
#include "game/table/CardTypes.h"
#include "game/table/TableGeometry.h"

namespace tarnvale::content {
namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

double cross(Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// A convex polygon of at most eight corners: a card outline clipped by another one's four
// edges never has more.
struct Poly {
  std::array<Point, 12> p;
  size_t n = 0;
};

// Keeps the part of `in` on the left of the directed edge a -> b (the inside of a
// counter-clockwise outline).
Poly clipByEdge(const Poly& in, Point a, Point b) {
  Poly out;
  for (size_t i = 0; i < in.n; ++i) {
    const Point p = in.p[i];
    const Point q = in.p[(i + 1) % in.n];
    const double dp = cross(a, b, p);
    const double dq = cross(a, b, q);
    if (dp >= 0 && out.n < out.p.size()) out.p[out.n++] = p;
    if ((dp >= 0) != (dq >= 0) && out.n < out.p.size()) {
      const double t = dp / (dp - dq);
      out.p[out.n++] = {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
    }
  }
  return out;
}

double polygonArea(const Poly& poly) {
  double twice = 0;
  for (size_t i = 0; i < poly.n; ++i) {
    const Point p = poly.p[i];
    const Point q = poly.p[(i + 1) % poly.n];
    twice += p.x * q.y - q.x * p.y;
  }
  return std::fabs(twice) * 0.5;
}

struct Box {
  double left, bottom, right, top;
};

Box bounds(const Outline& o) {
  Box b{o[0].x, o[0].y, o[0].x, o[0].y};
  for (const Point& p : o) {
    b.left = std::min(b.left, p.x);
    b.right = std::max(b.right, p.x);
    b.bottom = std::min(b.bottom, p.y);
    b.top = std::max(b.top, p.y);
  }
  return b;
}

}  // namespace

Outline cardOutline(double x, double y, double rotateDeg, int kind) {
  // A double-rank card's picture is drawn enlarged on the board, and the player sees that
  // larger picture lying over its neighbours.
  double hw = kCardWidth * 0.5;
  double hh = kCardHeight * 0.5;
  if (isPlusKind(kind)) {
    hw *= static_cast<double>(Card::kPlusScale.x);
    hh *= static_cast<double>(Card::kPlusScale.y);
  }
  const double c = std::cos(rotateDeg * kDegToRad);
  const double s = std::sin(rotateDeg * kDegToRad);
  const Point local[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
  Outline out;
  for (int i = 0; i < 4; ++i)
    out[static_cast<size_t>(i)] = {x + c * local[i].x - s * local[i].y, y + s * local[i].x + c * local[i].y};
  return out;
}

Outline cardOutline(const CardData& card) {
  return cardOutline(card.position.x, card.position.y, card.rotate, card.specialType);
}

double overlapArea(const Outline& a, const Outline& b) {
  const Box ba = bounds(a);
  const Box bb = bounds(b);
  if (ba.right <= bb.left || bb.right <= ba.left || ba.top <= bb.bottom || bb.top <= ba.bottom) return 0;
  Poly poly;
  for (const Point& p : a) poly.p[poly.n++] = p;
  for (size_t i = 0; i < 4 && poly.n > 0; ++i) poly = clipByEdge(poly, b[i], b[(i + 1) % 4]);
  return poly.n < 3 ? 0 : polygonArea(poly);
}

bool outlinesOverlap(const Outline& a, const Outline& b) {
  return overlapArea(a, b) > static_cast<double>(kCoverMinOverlapArea);
}

std::vector<std::vector<int32_t>> coverListsFromPicture(const std::vector<CardData>& cards) {
  std::vector<Outline> outlines;
  outlines.reserve(cards.size());
  for (const CardData& c : cards) outlines.push_back(cardOutline(c));
  std::vector<std::vector<int32_t>> lists(cards.size());
  for (size_t i = 0; i < cards.size(); ++i)
    for (size_t j = i + 1; j < cards.size(); ++j)
      if (outlinesOverlap(outlines[i], outlines[j])) lists[i].push_back(static_cast<int32_t>(j));
  return lists;
}

bool insideTable(const Outline& outline) {
  // A hair of slack so that a card laid flush against an edge is not refused for the last
  // bit of a float.
  constexpr double eps = 1e-3;
  for (const Point& p : outline)
    if (p.x < kTableLeft - eps || p.x > kTableRight + eps || p.y < kTableBottom - eps || p.y > kTableTop + eps)
      return false;
  return true;
}

bool hasNearGraze(const std::vector<CardData>& cards, double margin) {
  std::vector<Outline> outlines;
  for (const CardData& c : cards) outlines.push_back(cardOutline(c));
  for (size_t i = 0; i < cards.size(); ++i)
    for (size_t j = i + 1; j < cards.size(); ++j) {
      const double area = overlapArea(outlines[i], outlines[j]);
      if (area > 1e-6 && area <= margin) return true;
    }
  return false;
}

}  // namespace tarnvale::content
