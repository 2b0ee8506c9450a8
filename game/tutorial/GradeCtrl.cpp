/*
 * Builds the guide overlay from its template, binds the named child nodes, and moves the window,
 * arrow and text box where the guides ask. The setters use the node pointers that awake fills,
 * with no null check, so awake has to run first. Taps start switched off; SetCanClick arms the
 * panel with one callback, and PanelClick spends it and destroys the overlay's node.
 */
#include "game/tutorial/GradeCtrl.h"

#include "engine/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "uikit/AudioManger.h"

namespace tarnvale {

GradeCtrl* GradeCtrl::create(engine::Engine& e, const std::string& templatePath, engine::Node& parent) {
  engine::Node* n = e.templates().instantiate(templatePath, &parent);
  if (!n) return nullptr;
  GradeCtrl* ctrl = n->getComponent<GradeCtrl>();
  if (!ctrl) ctrl = n->addComponent<GradeCtrl>();
  const float w = static_cast<float>(e.screenWidth());
  const float h = static_cast<float>(e.screenHeight());
  // The height test guards the division. A 1080x2400 screen gives 0.45 and is scaled; 1080x1920
  // gives exactly 0.5625 and keeps the template's scale.
  if (h > 0 && w / h < 0.5625f) n->setLocalScale(engine::Vec3{e.fitFactor(), e.fitFactor(), 1});
  return ctrl;
}

void GradeCtrl::registerTemplateType() {
  engine::Templates::registerComponent("GradeCtrl", [](engine::Node& node, const nlohmann::json&, std::string&) {
    return node.addComponent<GradeCtrl>();
  });
}

// A child missing from the template is reported once per path and replaced by an empty node, so
// the pointer is still set.
engine::Node* GradeCtrl::part(const char* path) {
  if (engine::Node* n = node().find(path)) return n;
  engine().resources().warnOnce(std::string("grade:") + path, std::string("Prefabs/grade: no node \"") + path + "\"");
  engine::Node* n = world().createNode(path, &node());
  return n;
}

void GradeCtrl::awake() {
  panel = part("panel");
  maskObject = part("mask");
  textBg = part("textBg");
  text = textBg->find("text") ? textBg->find("text") : part("textBg/text");
  jiantou = part("jiantou");
  if (!text->getComponent<engine::Text>()) text->addComponent<engine::Text>();
  auto* button = panel->getComponent<engine::Button>();
  if (!button) button = panel->addComponent<engine::Button>();
  // Clicks already on the button are dropped, leaving PanelClick as its only handler.
  button->clearClicks();
  button->addClick([this] { PanelClick(); });
  button->setInteractable(false);
  if (auto* img = panel->getComponent<engine::Image>()) img->setRaycastTarget(false);
  if (engine::Node* c = node().find("continue")) c->setActive(false);
}

void GradeCtrl::setText(const std::string& txt) { text->getComponent<engine::Text>()->setText(txt); }

void GradeCtrl::setMaskPosAndRect(engine::Vec2 pos, engine::Vec2 size) {
  maskObject->setLocalPosition(pos.x, pos.y);
  maskObject->setSize(size);
  // The window's four dim pieces reach far past any canvas, so the whole screen is dark
  // around the window whatever its size and the screen's shape.
  constexpr float kReach = 2000;
  // For a 289x298 window, hh is 149, so the top piece is centred at y 1149 and spans 149 to 2149.
  // The side pieces are only as tall as the window, so they don't overlap the top and bottom ones.
  // A zero size closes the window, as those two then meet at its centre.
  const float hw = size.x * 0.5f, hh = size.y * 0.5f;
  const struct {
    const char* name;
    engine::Vec2 at, extent;
  } pieces[] = {{"dimTop", {0, hh + kReach * 0.5f}, {2 * kReach, kReach}},
                {"dimBottom", {0, -hh - kReach * 0.5f}, {2 * kReach, kReach}},
                {"dimLeft", {-hw - kReach * 0.5f, 0}, {kReach, size.y}},
                {"dimRight", {hw + kReach * 0.5f, 0}, {kReach, size.y}}};
  for (const auto& p : pieces)
    if (engine::Node* n = maskObject->find(p.name)) {
      n->setLocalPosition(p.at.x, p.at.y);
      n->setSize(p.extent);
    }
}

void GradeCtrl::setTextPos(engine::Vec2 pos) { textBg->setLocalPosition(pos.x, pos.y); }

void GradeCtrl::setJiantouPos(engine::Vec2 pos, int dir) {
  jiantou->setLocalPosition(pos.x, pos.y);
  switch (dir) {
    case 1: jiantou->setLocalEuler({0, 0, 180}); break;
    case 2: jiantou->setLocalEuler({0, 180, 0}); break;
    case 3: jiantou->setLocalEuler({0, 180, 180}); break;
    case 4: jiantou->setLocalEuler({0, 0, 0}); break;
    default: break;
  }
}

void GradeCtrl::SetCanClick(std::function<void()> cb) {
  if (auto* img = panel->getComponent<engine::Image>()) img->setRaycastTarget(true);
  panel->getComponent<engine::Button>()->setInteractable(true);
  // A later call replaces the earlier callback; they don't queue.
  call = std::move(cb);
  if (engine::Node* c = node().find("continue")) c->setActive(true);
}

void GradeCtrl::PanelClick() {
  // The overlay is gone after this; keep what the call needs.
  auto cb = std::move(call);
  // A moved-from function has an unspecified state, so it is emptied explicitly and another tap
  // finds nothing to run.
  call = nullptr;
  if (cb) cb();
  AudioManger::getInstance().PlaySound("button", 0);
  node().destroy();
}

void GradeCtrl::show() {
  auto& tw = engine().tweens();
  for (engine::Node* n : {jiantou, text, textBg}) {
    // Fade in with the template's tint kept (the guide text is dark on its light box).
    engine::Color c = n->color();
    // Starting from clear makes the fade replay when a kept overlay is shown again.
    c.a = 0;
    n->setColor(c);
    tw.fade(n, 1, 0.5f);
  }
}

}  // namespace tarnvale
