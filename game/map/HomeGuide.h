// The home screen's side of its guide (the steps that introduce each home feature as it
// unlocks). The guide itself lives with the tutorial and plugs in through a factory; with
// none registered the home screen runs without guide steps. Depends on nothing else.
#pragma once

#include <functional>
#include <memory>

namespace tarnvale {

class MainScene;

class HomeGuide {
 public:
  virtual ~HomeGuide() = default;
  /// The step dispatcher: true while a step shows or is under way (the home screen keeps
  /// its panel up).
  virtual bool showGrade() = 0;
  /// Removes the overlay if there is one (on level 2 the coin gift then flies in).
  virtual void destroyGrade() = 0;
  /// Hides the overlay if there is one.
  virtual void hideGrade() = 0;
  /// The missions-button step on level 13.
  virtual void showGrade_13TaskBtn() = 0;
  /// The mission-progress step on level 13 (the missions page asks for it as it opens).
  virtual void showTaskComplete() = 0;
  /// The home screen opens without a won round: a step left unfinished in an earlier visit
  /// is taken up again. True when one is (the guide keeps the panel up itself).
  virtual bool resumeGrade() = 0;

  /// Step counter, 0 when the home screen opens.
  int gradeStep = 0;
};

/// Makes the guide of a home screen that is starting; it keeps `main` without owning it.
using HomeGuideFactory = std::function<std::unique_ptr<HomeGuide>(MainScene& main)>;

}  // namespace tarnvale
