// The board shapes the level generator lays out: named templates (peaks, pyramids,
// diamonds, arches, fans, rings, towers, ...) written as code that places cards, each with
// the draw orders that make sense for it. A layout is a template in one size, one draw
// order and possibly mirrored, fitted into the table area. Depends on the covering rule of
// tools/levelcheck only.
#pragma once

#include <string>
#include <vector>

#include "game/table/MapData.h"

namespace tarnvale::levelgen {

/// One card of a shape: where it lies, how it is turned, and how high it lies in the pile
/// (higher layers are drawn later and so lie above).
struct Slot {
  double x = 0;
  double y = 0;
  double rot = 0;
  double layer = 0;
};

/// Which cards of a shape lie on top.
enum class DrawOrder {
  AsBuilt,      ///< the template's own layers
  BottomFront,  ///< lower cards lie above (the classic peaks: the bottom row is open)
  TopFront,     ///< higher cards lie above
  OuterFront,   ///< cards far from the middle lie above
  InnerFront,   ///< cards near the middle lie above
  LeftToRight,  ///< every card lies above the one to its left (a fanned hand)
};
const char* drawOrderName(DrawOrder order);

struct LayoutTemplate {
  const char* name;
  int sizes;                      ///< size variants 0 .. sizes - 1
  std::vector<DrawOrder> orders;  ///< draw orders worth playing
  bool symmetric;                 ///< mirroring gives the same picture
  std::vector<Slot> (*build)(int size);
};

/// Every template, in a fixed order.
const std::vector<LayoutTemplate>& layoutTemplates();

/// A playable board picture: cards in draw order (index order), fitted into the table.
struct Layout {
  std::string name;             ///< "pyramid/2/bottom-front/mirrored"
  std::string family;           ///< the template's name
  std::vector<CardData> cards;  ///< positions, rotations and covering links; kinds all ordinary
  int faceUp = 0;               ///< cards open when the round starts
  int depth = 0;                ///< longest chain of covering cards
};

/// Lays out one template in one size and order; nullopt when it does not fit into the
/// table (after squeezing it by up to a quarter) or a pair of cards would barely touch.
std::optional<Layout> makeLayout(const LayoutTemplate& t, int size, DrawOrder order, bool mirrored);

/// Every layout that fits, in a fixed order.
const std::vector<Layout>& layoutCatalogue();

/// Writes the covering links (preCardList) of `cards` from the picture.
void linkCovers(std::vector<CardData>& cards);

/// Moves the whole board by (dx, dy) if it stays inside the table; false otherwise.
bool shiftBoard(std::vector<CardData>& cards, double dx, double dy);

/// Whether every card lies inside the table and no pair barely touches.
bool boardFits(const std::vector<CardData>& cards);

}  // namespace tarnvale::levelgen
