// The in-round guide: counts guide steps for one round, decides which step is due on the
// guided levels (1, 2, 10, 30, 50, 70, 90), shows the tool tips and the +2 tip, and lays
// each step out on the overlay (GradeCtrl, "Prefabs/grade"). The round keeps what the
// player may touch. Depends on the round controller and the engine.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/tutorial/GradeCtrl.h"

namespace tarnvale {

class GameControl;

class GameGrade {
 public:
  explicit GameGrade(GameControl& game);

  GameControl& gameControl;
  int curLevel = 1;
  std::string gradeTemplate = "Prefabs/grade";
  engine::ComponentRef<GradeCtrl> gradeTip;
  /// Guide step counter; 0 at the start of every round.
  int gradeStep = 0;

  /// The step dispatcher: with `flag` false the round asks, after a board card has left,
  /// whether a step is due; with `flag` true it asks for the step now. True when the
  /// round should block input and ask again 0.6 s later.
  bool showGrade(bool flag);
  void showGrade_Combo(const std::string& txt);
  void showUndoTip();
  void showAdd5Tip();
  void showWildTip();
  void add2CardTip(engine::Vec3 pos);
  /// Hides the overlay (if any) and the round's dimming panel.
  void hideGrade();
  void destroyGrade();
  /// Screen-shape correction for points near the top and bottom edges.
  engine::Vec2 getActualPoint(engine::Vec2 pos) const;

 private:
  struct Layout {
    std::optional<std::string> text;
    std::optional<engine::Vec2> textPos;
    engine::Vec2 mask;
    engine::Vec2 maskSize{289, 298};
    std::optional<engine::Vec2> arrow;  ///< none: the arrow is hidden
    int dir = 0;
    bool tap = false;  ///< a tap anywhere ends the step
    /// Mask, arrow and text are given in board points (they follow the board's scale).
    bool board = false;
    /// What the step talks about: its text box is kept off it.
    const engine::Node* target = nullptr;
    /// The text box is kept off every board card too (the cards with no match left).
    bool avoidBoard = false;
  };
  void creteGrade();
  /// A point of a round node (a tool button, the combo meter) on the overlay: its centre, or
  /// with `corner` (+-1, +-1) the point just inside that corner. The bars and the overlay fit
  /// tall screens differently, so the tips follow the node rather than fixed points.
  engine::Vec2 onOverlay(const engine::Node* n, engine::Vec2 corner = {}) const;
  /// The turn of the board card lying at `pos` (0 when none does).
  float turnOfCardAt(engine::Vec2 pos) const;
  /// The board card lying at `pos` (board points), if any.
  const engine::Node* cardAt(engine::Vec2 pos) const;
  /// A board point on the overlay.
  engine::Vec2 fromBoard(engine::Vec2 p) const;
  /// Moves the text box above or below what it must not cover, when it covers it.
  void keepTextClear(const Layout& l);
  void lay(const Layout& l);
  void raisePanel();
  void raiseFirstPlayable();
  void raiseTool(engine::Node* btn, const char* event);
  void showGrade_1_1();
  void showGrade_1_2();
  void showGrade_1_3();
  void showGrade_2_1();
  void showGrade_2_2();
  void showGrade_10(const std::string& txt);
  void showGrade_30(const std::string& txt);
  void showGrade_50(const std::string& txt);
  void showGrade_70(const std::string& txt);
  void showGrade_90(const std::string& txt);
};

}  // namespace tarnvale
