/*
 * Slides a row of pages sideways in a scroll view and keeps the bottom-bar buttons and the top bar
 * in step with it. awake() wires the buttons and has fitToScreen() size the pages and build
 * posList, the scroll position of each page, which start() then needs to jump to page 1. A tap or
 * a finished drag sets targethorizontal and rewinds startTime, and update() does the sliding over
 * the next frames. MainPage separately fits the home page's backdrop to wide and tall screens.
 */
#include "game/map/PageView.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Templates.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "game/map/MainScene.h"
#include "game/table/ConstValue.h"
#include "uikit/AudioManger.h"
#include "uikit/ScreenFit.h"

namespace tarnvale {
namespace {

// Lets moveTopBar() find and stop its own earlier slide without touching other tweens of the bar.
constexpr const char* kTopBarTween = "topBgSlide";

}  // namespace

// Positions run from 0 to 1 over the distance the content can travel, which is its width less one
// view. Four pages of 1000 in a view of 1000 leave 3000 to travel, giving 0, 1/3, 2/3 and 1. The
// ends are written as exact values so rounding cannot shift them.
std::vector<float> PageView::buildPosList(int pages, float viewWidth, float contentWidth) {
  std::vector<float> list;
  if (pages <= 0) return list;
  list.push_back(0);
  const float room = contentWidth - viewWidth;
  // Content no wider than the view cannot travel, so its pages get 0 instead of a division by
  // zero.
  for (int i = 1; i <= pages - 2; ++i) list.push_back(room > 0 ? viewWidth * static_cast<float>(i) / room : 0);
  if (pages > 1) list.push_back(1);
  return list;
}

// Carries the release point on in the direction of the swipe, by at most half a page step, and
// takes the nearest page. With four pages half a step is 0.167. From 0.333 at sensitivity 2, a
// release at 0.433 is carried to 0.6 and lands on page 2, while one at 0.363 reaches 0.423 and
// falls back to page 1.
int PageView::snapPage(const std::vector<float>& posList, float startDrag, float released, float sensitivity) {
  const int n = static_cast<int>(posList.size());
  if (n <= 1) return 0;
  const float half = 0.5f / static_cast<float>(n - 1);
  const float m = (released - startDrag) * sensitivity;
  float p = released;
  if (std::fabs(m) > half) p += released > startDrag ? half : -half;
  else p += m;
  p = std::clamp(p, 0.0f, 1.0f);
  int best = 0;
  // The strict comparison leaves a tie with the lower page.
  for (int i = 1; i < n; ++i)
    if (std::fabs(posList[static_cast<size_t>(i)] - p) < std::fabs(posList[static_cast<size_t>(best)] - p)) best = i;
  return best;
}

PageView::PageView(std::vector<std::string> normalPaths, std::vector<std::string> selectPaths, float sens)
    : sensitivity(sens), normalBtnPaths_(std::move(normalPaths)), selectBtnPaths_(std::move(selectPaths)) {}

void PageView::awake() {
  ConstValue::pageView = engine::ComponentRef<PageView>(this);
  rect = node().getComponent<engine::ScrollView>();
  if (!rect) engine::logWarn("PageView: \"" + node().path() + "\" has no scroll view; the pages do not move");
  // The bottom bar lies outside this node, so its button paths are resolved from the parent when
  // there is one.
  engine::Node* base = node().parent() ? node().parent() : &node();
  auto collect = [&](const std::vector<std::string>& paths, std::vector<engine::Node*>& out) {
    out.clear();
    for (const std::string& p : paths) {
      engine::Node* n = base->find(p);
      if (!n) engine::logWarn("PageView: no bottom-bar button \"" + p + "\"");
      // A missing button is stored as null to hold its place, because the index in the list is the
      // page number.
      out.push_back(n);
    }
  };
  collect(normalBtnPaths_, normalBtns);
  collect(selectBtnPaths_, selectBtns);
  for (size_t i = 0; i < normalBtns.size(); ++i) {
    engine::Node* n = normalBtns[i];
    if (!n) continue;
    auto* button = n->getComponent<engine::Button>();
    if (!button) button = n->addComponent<engine::Button>();
    // Copied by value into the handler, as the loop variable is gone by the time of the tap.
    const int page = static_cast<int>(i);
    button->addClick([this, page] { gotoPageView(page); });
  }
  fitToScreen();
}

// Wide screens widen the view and its pages; others keep the canvas width and take their height
// from the screen's proportions. Must run before any page is requested, since it fills posList.
void PageView::fitToScreen() {
  engine::Node* content = rect ? rect->content() : nullptr;
  if (!content) return;
  const engine::Engine& e = engine();
  const float a = ScreenFit::factor(e);
  const int pages = content->childCount();
  engine::Vec2 view = node().size();
  engine::Vec2 page{engine::kCanvasWidth, view.y};
  if (ScreenFit::isWide(e)) {
    view.x = engine::kCanvasWidth * a;
    page.x = view.x;
  } else {
    // The canvas height cancels out, leaving the canvas width times the screen's height over its
    // width. On a canvas 1000 wide, a 1000 by 2000 screen gives 2000. The casts keep this from
    // being an integer division.
    view.y = (static_cast<float>(e.screenHeight()) * engine::kCanvasWidth) /
             (static_cast<float>(e.screenWidth()) * engine::kCanvasHeight) * engine::kCanvasHeight;
    page.y = view.y;
  }
  node().setSize(view);
  content->setSize({page.x * static_cast<float>(pages), page.y});
  // The pages stand side by side from the content's left edge, wherever its pivot is.
  const float left = -content->pivot().x * page.x * static_cast<float>(pages);
  for (int i = 0; i < pages; ++i) {
    engine::Node* p = content->child(i);
    p->setSize(page);
    // The half places each page by its middle. For four pages of 1000 and a content pivot of 0.5,
    // left is -2000 and the middles are -1500, -500, 500 and 1500.
    p->setLocalPosition(left + page.x * (static_cast<float>(i) + 0.5f), p->localPosition().y);
  }
  posList = buildPosList(pages, view.x, page.x * static_cast<float>(pages));
}

void PageView::start() { pageTo(1); }

// Jumps with no slide, and sets the target to the same place so that update() does not pull the
// view away again.
void PageView::pageTo(int index) {
  if (index < 0 || index >= pageCount()) {
    engine::logWarn("页码不存在");
    return;
  }
  if (rect) rect->setNormalizedPosition(posList[static_cast<size_t>(index)]);
  targethorizontal = posList[static_cast<size_t>(index)];
  SetPageIndex(index);
  refreshBtn(index);
}

// Listeners hear only of real changes, as a repeated index returns at once. The index is stored
// before they are called, so they already see the new page.
void PageView::SetPageIndex(int index) {
  if (index == currentPageIndex) return;
  currentPageIndex = index;
  moveTopBar(index);
  const auto listeners = OnPageChanged;  // a listener may add another
  for (const auto& fn : listeners)
    if (fn) fn(index);
}

// Resets all buttons first, then swaps the normal and selected one of this page. The bounds are
// checked for each list because the template may give them different lengths.
void PageView::refreshBtn(int index) {
  for (engine::Node* n : normalBtns)
    if (n) n->setActive(true);
  for (engine::Node* n : selectBtns)
    if (n) n->setActive(false);
  if (index >= 0 && index < static_cast<int>(normalBtns.size()) && normalBtns[static_cast<size_t>(index)])
    normalBtns[static_cast<size_t>(index)]->setActive(false);
  if (index >= 0 && index < static_cast<int>(selectBtns.size()) && selectBtns[static_cast<size_t>(index)])
    selectBtns[static_cast<size_t>(index)]->setActive(true);
  moveTopBar(index);
}

void PageView::moveTopBar(int index) {
  MainScene* main = ConstValue::main.get();
  engine::Node* topBg = main ? main->topBg : nullptr;
  if (!topBg) return;
  engine::TweenManager& tw = engine().tweens();
  // A newer slide replaces one still under way rather than pulling against it.
  tw.kill(topBg, kTopBarTween);
  // The bar rests at 640 on page 1 and at 760 on every other page.
  tw.moveLocal(topBg, {0, index == 1 ? 640.0f : 760.0f, 0}, 0.4f).setId(kTopBarTween);
}

// Sets the goal of a slide and lets update() carry it out. startTime must go back to zero, or
// update() would jump straight to the target.
void PageView::srollTo(int index) {
  if (index < 0 || index >= pageCount()) {
    engine::logWarn("页码不存在");
    return;
  }
  targethorizontal = posList[static_cast<size_t>(index)];
  isDrag = false;
  stopMove = false;
  startTime = 0;
  refreshBtn(index);
}

void PageView::gotoPageView(int index) {
  AudioManger::getInstance().PlaySound("button", 0);
  srollTo(index);
}

void PageView::update(float dt) {
  // A drag under way owns the position, and sliding at the same time would pull against the
  // finger.
  if (isDrag || stopMove || !rect) return;
  startTime += dt;
  const float t = startTime * smooting;
  // Blends from the current position, not from where the slide began, so the movement eases out.
  // The factor is capped at 1, which places the view on the target, and the next line then ends
  // the slide.
  rect->setNormalizedPosition(engine::lerp(rect->normalizedPosition(), targethorizontal, std::min(t, 1.0f)));
  if (t >= 1) stopMove = true;
}

void PageView::onBeginDrag(const engine::PointerEvent&) {
  isDrag = true;
  // snapPage() needs this starting point to tell the direction and length of the swipe.
  startDragHorizontal = rect ? rect->normalizedPosition() : 0;
}

void PageView::onEndDrag(const engine::PointerEvent&) {
  if (posList.empty()) return;
  const float p = rect ? rect->normalizedPosition() : 0;
  const int page = snapPage(posList, startDragHorizontal, p, sensitivity);
  // Listeners are told as soon as the finger lifts, while the page is still sliding into place.
  SetPageIndex(page);
  targethorizontal = posList[static_cast<size_t>(page)];
  isDrag = false;
  stopMove = false;
  startTime = 0;
  refreshBtn(page);
}

void MainPage::start() {
  const engine::Engine& e = engine();
  const float a = ScreenFit::factor(e);
  if (ScreenFit::isWide(e)) {
    if (engine::Node* ui = node().childNamed("mainUi")) ui->setSize({a * engine::kCanvasWidth, ui->size().y});
    // The backdrop grows with the page so no bare canvas shows at its sides.
    if (engine::Node* bg = node().childNamed("bg")) bg->setLocalScale({a, a, bg->localScale().z});
  } else if (engine::Node* bg = node().childNamed("bg")) {
    // A factor of 0.8 gives a scale of 1.25. The test keeps a zero factor from dividing.
    const float s = a > 0 ? 1 / a : 1;
    bg->setLocalScale({s, s, bg->localScale().z});
    // Grown to the tall screen's height, the backdrop is wider than its page. The shop page to
    // the left is drawn before this one, so the extra width goes right only, under the album
    // page, which is drawn after and covers it.
    const float extra = (s - 1) * bg->size().x;
    // Scaling about the middle adds half of the extra width on each side, so moving right by that
    // half keeps the left edge in place. A backdrop 1000 wide at 1.25 gains 250 and moves 125.
    if (extra > 0) bg->setLocalPosition(bg->localPosition().x + extra / 2, bg->localPosition().y);
  }
}

void PageView::registerTemplateTypes() {
  engine::Templates::registerComponent(
      "PageView", [](engine::Node& node, const nlohmann::json& params, std::string& error) -> engine::Component* {
        std::vector<std::string> normal, select;
        // An absent key counts as success and leaves the list empty; false means the value is not
        // a list of strings.
        auto readPaths = [&](const char* key, std::vector<std::string>& out) {
          const auto it = params.find(key);
          if (it == params.end()) return true;
          if (!it->is_array()) return false;
          for (const auto& p : *it) {
            if (!p.is_string()) return false;
            out.push_back(p.get<std::string>());
          }
          return true;
        };
        if (!readPaths("normalBtns", normal) || !readPaths("selectBtns", select)) {
          error = "\"normalBtns\" and \"selectBtns\" are lists of node paths";
          return nullptr;
        }
        float given = 2;  // the swipe sensitivity
        if (const auto it = params.find("sensitivity"); it != params.end()) {
          if (!it->is_number()) {
            error = "\"sensitivity\": expected a number";
            return nullptr;
          }
          given = it->get<float>();
        }
        return node.addComponent<PageView>(std::move(normal), std::move(select), given);
      });
  engine::Templates::registerComponent("MainPage", [](engine::Node& node, const nlohmann::json&, std::string&) {
    return node.addComponent<MainPage>();
  });
}

}  // namespace tarnvale
