// The home screen's paged view: four pages side by side in a horizontal scroll view, which
// snap to the nearest page when a drag ends and glide to a page chosen on the bottom bar.
// Also MainPage, which fits a page to the screen's shape. Depends on the engine's scroll
// view and tweens, the screen fit rule and the home screen (its top bar slides with the page).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"

namespace engine {
class ScrollView;
}

namespace tarnvale {

class PageView : public engine::Component, public engine::DragHandler {
 public:
  /// `normalPaths` and `selectPaths` name the bottom-bar buttons relative to the parent of
  /// this node (the home screen).
  PageView(std::vector<std::string> normalPaths, std::vector<std::string> selectPaths, float sensitivity);
  PageView() = default;

  /// The scroll view on this node.
  engine::ScrollView* rect = nullptr;
  /// Normalised position being glided to.
  float targethorizontal = 0;
  bool isDrag = false;
  /// Normalised position of each page.
  std::vector<float> posList;
  int currentPageIndex = -1;
  /// Told the new page index whenever the page changes.
  std::vector<std::function<void(int)>> OnPageChanged;
  bool stopMove = true;
  float smooting = 4;
  /// How far a drag carries toward the next page (1: as far as the finger went).
  float sensitivity = 2;
  float startTime = 0;
  float startDragHorizontal = 0;
  /// The bottom bar's buttons by page, in the unselected and the selected look.
  std::vector<engine::Node*> normalBtns;
  std::vector<engine::Node*> selectBtns;

  /// Shows page `index` at once; an index outside the pages only writes a warning.
  void pageTo(int index);
  /// Glides to page `index`.
  void srollTo(int index);
  /// A bottom-bar button: "button", then glides to page `index`.
  void gotoPageView(int index);
  /// Records the page, slides the top bar for it and tells OnPageChanged.
  void SetPageIndex(int index);
  /// Marks page `index` on the bottom bar and slides the top bar for it.
  void refreshBtn(int index);
  int pageCount() const { return static_cast<int>(posList.size()); }

  void onBeginDrag(const engine::PointerEvent& e) override;
  void onEndDrag(const engine::PointerEvent& e) override;

  void awake() override;
  void start() override;
  void update(float dt) override;

  /// Normalised positions of `pages` pages in a view `viewWidth` wide over a content
  /// `contentWidth` wide: 0, view width x i / (content - view) for the inner pages, then 1.
  static std::vector<float> buildPosList(int pages, float viewWidth, float contentWidth);
  /// The page a drag snaps to: from `startDrag` released at `released`, a move by
  /// (released - startDrag) x sensitivity carries on by at most half a page; the page
  /// nearest to where that lands wins, the lower index on a tie.
  static int snapPage(const std::vector<float>& posList, float startDrag, float released, float sensitivity);

  /// Makes "PageView" and "MainPage" known to templates.
  static void registerTemplateTypes();

 private:
  void fitToScreen();
  std::vector<std::string> normalBtnPaths_;
  std::vector<std::string> selectBtnPaths_;
  void moveTopBar(int index);
};

/// Fits the main page to the screen: on a wide screen its UI spreads to the full width, on
/// a narrow one its background grows back to cover what the page view's shrinking left.
class MainPage : public engine::Component {
 public:
  void start() override;
};

}  // namespace tarnvale
