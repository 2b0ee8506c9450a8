/*
 * Runs one album page as a window: awake finds the parts and wires the buttons, show fills them
 * from the album and the time record, and taps then drive the sticker zoom or the page box.
 * curIndex and isClick gate the zoom: -1 means idle, an index names the sticker that is enlarged
 * or moving, and isClick marks its way back, when sticker taps are ignored. The box follows the
 * saved pasterReward flag of the page. awake must run before show, which reads the pasters list.
 */
#include "game/album/PasterLayer.h"

#include <nlohmann/json.hpp>

#include "engine/resources/JsonFields.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Templates.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/album/AlbumRules.h"
#include "game/album/PasterManager.h"
#include "game/album/PasterReward.h"
#include "game/records/DataManager.h"
#include "game/records/TimeManger.h"
#include "game/services/CloudSdk.h"
#include "uikit/AudioManger.h"
#include "uikit/ScreenFit.h"
#include "uikit/WindowParts.h"

namespace tarnvale {
namespace {

void playSound(const char* name) { AudioManger::getInstance().PlaySound(name, 0); }

// Like the two setters below, does nothing when the node or its component is absent, so callers
// can pass the result of a find unchecked.
void setText(engine::Node* n, const std::string& s) {
  if (auto* t = n ? n->getComponent<engine::Text>() : nullptr) t->setText(s);
}

void setSprite(engine::Node* n, const std::string& path) {
  if (auto* img = n ? n->getComponent<engine::Image>() : nullptr) img->setSprite(path);
}

void setInteractable(engine::Node* n, bool on) {
  if (auto* b = n ? n->getComponent<engine::Button>() : nullptr) b->setInteractable(on);
}

}  // namespace

void PasterLayer::awake() {
  for (int j = 0; j < kStickersPerPage; ++j) {
    pasters.push_back(windowPart(*this, "sheet/pasters/p" + std::to_string(j)));
    windowButton(*this, "sheet/pasters/p" + std::to_string(j), [this, j] {
      // A tap on the enlarged sticker sends it back. Any other tap goes to pasterClick, which
      // refuses it while a sticker is enlarged or shrinking.
      if (curIndex == j && !isClick) pasterBack();
      else pasterClick(j);
    });
  }
  panel = windowPart(*this, "sheet/panel");
  panel->setActive(false);
  windowButton(*this, "sheet/panel", [this] { pasterBack(); });
  windowButton(*this, "sheet/bottom/xiang", [this] { openBox(); });
  windowButton(*this, "sheet/closeBtn", [this] { closeClick(); });

  // The window fills the screen: wider screens widen it, narrower ones shrink it to fit.
  const float a = ScreenFit::factor(engine());
  engine::Node* root = &node();
  const float aspect = static_cast<float>(engine().screenWidth()) / static_cast<float>(engine().screenHeight());
  // 0.5625 is 720 / 1280. In the narrower case the height is divided by the same factor that
  // scales the root, so a = 0.9 gives about 1422 units drawn at 0.9, again 1280 in all.
  if (aspect > 0.5625f) root->setSize({a * 720.0f, root->size().y});
  else if (a > 0) {
    root->setSize({root->size().x, 1280.0f / a});
    root->setLocalScale(a);
  }
}

int PasterLayer::collected() const {
  int n = 0;
  // Adds one per sticker held, whatever its number of copies, so 12 means a full page.
  for (const Paster& p : PasterManager::album()[static_cast<size_t>(kind - 1)]) n += p.num > 0;
  return n;
}

void PasterLayer::show(int k) {
  if (k < 1 || k > kAlbumPages) {
    engine::logWarn("album: no page " + std::to_string(k) + "; the first is shown");
    k = 1;
  }
  // Set before collected() is called below, since that counts the page named by kind.
  kind = k;
  const auto& page = PasterManager::album()[static_cast<size_t>(k - 1)];
  for (int j = 0; j < kStickersPerPage; ++j) {
    const Paster& p = page[static_cast<size_t>(j)];
    engine::Node* button = pasters[static_cast<size_t>(j)];
    engine::Node* kuang = button->find("kuang");
    engine::Node* mark = button->find("new");
    if (p.num <= 0) setSprite(button, kuangSp[static_cast<size_t>(std::clamp(p.level, 1, 5) - 1)]);
    else setSprite(button, PasterReward::facePath(p));
    if (kuang) {
      kuang->setActive(p.num > 1);
      if (p.num > 1) setText(kuang->find("Text"), std::to_string(p.num));
    }
    // takeNew removes the mark as it reads it, so showing the same page again no longer flags the
    // sticker.
    const bool isNew = PasterManager::takeNew(PasterManager::albumIndex(p));
    if (mark) mark->setActive(isNew);
  }
  const int n = collected();
  setText(windowPart(*this, "sheet/bottom/Text"), std::to_string(n) + "/12");
  if (auto* img = windowPart(*this, "sheet/bottom/bar")->getComponent<engine::Image>())
    img->setFillAmount(static_cast<float>(n) / 12.0f);
  setSprite(windowPart(*this, "sheet/title"), titleSp[static_cast<size_t>(k - 1)]);

  engine::Node* xiang = windowPart(*this, "sheet/bottom/xiang");
  engine::Node* guang = windowPart(*this, "sheet/bottom/guang");
  guang->setActive(false);
  const TimeInfo& info = TimeManger::GetTimeInfo();
  const bool taken = info.pasterReward && (*info.pasterReward)[static_cast<size_t>(k - 1)];
  if (n < kStickersPerPage) {
    setInteractable(xiang, false);
  } else if (taken) {
    showOpenedBox();
  } else {
    setInteractable(xiang, true);
    guang->setActive(true);
    playClip(guang, "spin", true);
  }
}

// Gives the box its final look, both for a page already paid when it is shown and at the end of
// openBox.
void PasterLayer::showOpenedBox() {
  engine::Node* xiang = windowPart(*this, "sheet/bottom/xiang");
  setInteractable(xiang, false);
  setSprite(xiang, boxSp2);
  windowPart(*this, "sheet/bottom/completed")->setActive(true);
  for (const char* part : {"sheet/bottom/bar", "sheet/bottom/barbg", "sheet/bottom/Text", "sheet/bottom/completreward",
                           "sheet/bottom/guang"})
    windowPart(*this, part)->setActive(false);
}

void PasterLayer::openBox() {
  TimeInfo& info = TimeManger::GetTimeInfo();
  if (!info.pasterReward) info.pasterReward = std::array<bool, 5>{};
  auto& flag = (*info.pasterReward)[static_cast<size_t>(kind - 1)];
  // boxTaken_ stops a second opening from this window, flag stops one for a page the record has as
  // paid, and the count is taken afresh instead of relying on the button being disabled.
  if (boxTaken_ || flag || collected() < kStickersPerPage) return;
  boxTaken_ = true;
  CloudSdk::CloudEvent("Paster_box_" + std::to_string(kind), "level", DataManager::GetGameData().curlevel);
  playSound("button");
  engine::Node* window = engine().templates().instantiate(boxReward, &node());
  // The box window credits and saves the coins as it opens; the page is marked taken and
  // saved in the same step, so no restart can find the box paid and still closed.
  if (HomeWindow* box = findHomeWindow(window)) box->SetReward(pageReward(kind));
  flag = true;
  TimeManger::SetTimeInfo();
  setInteractable(windowPart(*this, "sheet/bottom/xiang"), false);
  engine().tweens().delayedCall(
      0.5f,
      [this] {
        showOpenedBox();
        playClip(windowPart(*this, "sheet/bottom/guang"), "stop");
      },
      &node());
}

void PasterLayer::pasterClick(int index) {
  if (isClick || index < 0 || index >= kStickersPerPage || curIndex >= 0) return;
  const Paster& p = PasterManager::album()[static_cast<size_t>(kind - 1)][static_cast<size_t>(index)];
  if (p.num <= 0) return;
  playSound("button");
  engine::Node* sticker = pasters[static_cast<size_t>(index)];
  curIndex = index;
  // Position and sibling order belong to the sticker's current parent, so pasterBack's way home
  // has to be noted before the parent changes below.
  curPos = sticker->localPosition();
  curSibling_ = sticker->siblingIndex();
  panel->setActive(true);
  if (engine::Node* kuang = sticker->find("kuang")) kuang->setActive(false);
  // In front of the panel: the panel and the stickers share the window's root.
  engine::Node* root = windowPart(*this, "sheet");
  // The world position is taken before the change of parent and put back after it, so the zoom
  // starts from where the sticker stands on screen.
  const engine::Vec3 world = sticker->worldPosition();
  sticker->setParent(root, false);
  sticker->setWorldPosition(world);
  sticker->setAsLastSibling();
  auto& tw = engine().tweens();
  tw.moveLocal(sticker, {0, 0, 0}, 0.4f);
  tw.scale(sticker, 2.0f, 0.4f);
}

void PasterLayer::pasterBack() {
  if (isClick || curIndex < 0) return;
  isClick = true;
  playSound("button");
  panel->setActive(false);
  engine::Node* sticker = pasters[static_cast<size_t>(curIndex)];
  engine::Node* grid = windowPart(*this, "sheet/pasters");
  const engine::Vec3 world = sticker->worldPosition();
  sticker->setParent(grid, false);
  sticker->setWorldPosition(world);
  sticker->setSiblingIndex(curSibling_);
  auto& tw = engine().tweens();
  // curPos is local to the grid, so the sticker has to be the grid's child again before this move.
  tw.moveLocal(sticker, curPos, 0.4f);
  // Both tweens last 0.4 seconds, so the end of the scaling stands for the end of the move.
  // curIndex is cleared last because the badge lookup still needs it.
  tw.scale(sticker, 1.0f, 0.4f).onComplete([this, sticker] {
    isClick = false;
    const Paster& p = PasterManager::album()[static_cast<size_t>(kind - 1)][static_cast<size_t>(curIndex)];
    if (engine::Node* kuang = sticker->find("kuang")) kuang->setActive(p.num > 1);
    curIndex = -1;
  });
}

void PasterLayer::closeClick() {
  playSound("button");
  // The callback runs while this window still exists; the node is destroyed after it returns.
  if (auto cb = std::move(cb_)) cb();
  node().destroy();
}

void PasterLayer::registerTemplateType() {
  using engine::Component;
  using engine::Node;
  using nlohmann::json;
  namespace jf = engine::jsonfields;
  // Both strings are read before the component is added, so a parameter that fails to read returns
  // null without leaving a half-set layer on the node. The defaults here overwrite those of the
  // class, so a new default has to be entered in both places.
  engine::Templates::registerComponent("PasterLayer",
                                       [](Node& node, const json& params, std::string& error) -> Component* {
                                         std::string box = "Prefabs/boxReward";
                                         std::string opened = "paster/box_open";
                                         if (!jf::optionalString(params, "boxReward", box, error) ||
                                             !jf::optionalString(params, "boxSp2", opened, error))
                                           return nullptr;
                                         auto* layer = node.addComponent<PasterLayer>();
                                         layer->boxReward = box;
                                         layer->boxSp2 = opened;
                                         return layer;
                                       });
}

}  // namespace tarnvale
