/*
 * Opens one sticker pack: show() draws and credits the stickers, then builds a card for each and
 * schedules the tearing and the OK button by time. The cards, the pack and the button run on
 * separate timelines that all start in show(), so their delays have to be changed together.
 * counts, drawn_ and itemLists tie the cards to their stickers by draw order, and close() uses
 * them to settle the cards wherever their animation stands. The window ends by refreshing the
 * album page, running the callback and destroying itself.
 */
#include "game/album/PasterReward.h"

#include <nlohmann/json.hpp>

#include "engine/resources/JsonFields.h"

#include "engine/Engine.h"
#include "engine/anim/Effects.h"
#include "engine/core/Log.h"
#include "engine/resources/Templates.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "game/album/AlbumRules.h"
#include "game/album/PasterPage.h"
#include "game/map/MainScene.h"
#include "game/table/ConstValue.h"
#include "uikit/AudioManger.h"
#include "uikit/ScreenFit.h"
#include "uikit/Utils.h"
#include "uikit/WindowParts.h"

namespace tarnvale {
namespace {

void playSound(const char* name) { AudioManger::getInstance().PlaySound(name, 0); }

void setSprite(engine::Node* n, const std::string& path) {
  if (auto* img = n ? n->getComponent<engine::Image>() : nullptr) img->setSprite(path);
}

}  // namespace

// Ids count from 0 but the picture names from 1: kind 2 with id 0 gives "paster/2/2ka1".
std::string PasterReward::facePath(const Paster& p) {
  const std::string k = std::to_string(p.kind);
  return "paster/" + k + "/" + k + "ka" + std::to_string(p.id + 1);
}

// The back depends on kind and level alone, so it doesn't tell which sticker lies underneath: kind
// 2 with level 3 gives "paster/2/2back_3".
std::string PasterReward::backPath(const Paster& p) {
  const std::string k = std::to_string(p.kind);
  return "paster/" + k + "/" + k + "back_" + std::to_string(p.level);
}

void PasterReward::awake() {
  root_ = windowPart(*this, "sheet");
  rewardItem = windowPart(*this, "sheet/rewardItem");
  okBtn = windowPart(*this, "sheet/okBtn");
  box = windowPart(*this, "sheet/box");
  // rewardItem is the pattern that makeCard() clones and stays hidden itself.
  rewardItem->setActive(false);
  okBtn->setActive(false);
  windowButton(*this, "sheet/okBtn", [this] { close(); });
  defineMethod("tearing", [this] { tearing(); });
  defineMethod("showOkBtn", [this] { showOkBtn(); });
  ScreenFit::applyNarrow(root_);
  playSound("paster");
}

void PasterReward::show(int id) {
  // openPack() credits stickers, so a second call on the same window would draw another pack and
  // mix its cards with the first.
  if (shown_) {
    engine::logWarn("sticker pack: the window already shows a pack; another is not opened in it");
    return;
  }
  shown_ = true;
  packageId = id;
  counts = PasterManager::packSize(id);
  if (counts == 0) {
    // No such pack: nothing is drawn, and the player can close the window at once.
    engine::logWarn("sticker pack: no pack of level " + std::to_string(id) + "; the window closes empty");
    box->setActive(false);
    showOkBtn();
    return;
  }
  playClip(box, "entering0" + std::to_string(id + 1));
  // The stickers belong to the player from here on: credited and saved before any card shows.
  drawn_ = PasterManager::openPack(id);
  // From here on counts is the number really drawn. It must be final before the cards are made,
  // because makeCard() takes both slots and delays from it.
  counts = static_cast<int>(drawn_.size());
  for (int i = 0; i < counts; ++i) makeCard(i, drawn_[static_cast<size_t>(i)]);
  invoke("tearing", 0.5f);
  // Five cards bring the button after 5 * 0.2 + 2.0 = 3.0 s.
  invoke("showOkBtn", static_cast<float>(counts) * 0.2f + 2.0f);
}

void PasterReward::makeCard(int i, const PasterManager::Drawn& d) {
  engine::Node* card = engine().templates().clone(*rewardItem, root_);
  if (!card) return;
  card->setName("card" + std::to_string(i));
  const CardSlot slot = cardSlot(counts, i);
  card->setLocalPosition(0, -150);
  card->setLocalScale(slot.scale);
  card->setActive(false);
  itemLists.push_back(card);
  engine::Node* picture = card->find("reward");
  engine::Node* mark = card->find("new");
  if (mark) mark->setActive(false);
  setSprite(picture, backPath(*d.paster));
  const std::string face = facePath(*d.paster);
  const bool isNew = d.isNew;
  auto& tw = engine().tweens();
  // The sequence belongs to the card, which lets close() stop it with kill(card). Card i appears
  // at 1.8 + 0.1 * i s, jumps for 0.8 s, waits and flips. In a pack of five the last card changes
  // its picture at 3.65 s, after the OK button has come up, so close() must expect cards in
  // mid-flight.
  engine::Tween& seq = tw.sequence(card);
  seq.appendInterval(1.8f + 0.1f * static_cast<float>(i));
  seq.appendCallback([card] { card->setActive(true); });
  seq.append(tw.jumpLocal(card, {slot.position.x, slot.position.y, 0}, 200, 1, 0.8f));
  seq.appendInterval(0.1f * static_cast<float>(counts));
  seq.append(tw.scaleX(card, 0, 0.15f));
  // The picture changes while the card is scaled to zero width, so the switch from back to face
  // isn't seen.
  seq.appendCallback([picture, mark, face, isNew] {
    setSprite(picture, face);
    if (mark && isNew) mark->setActive(true);
    playSound("flip");
  });
  seq.append(tw.scaleX(card, slot.scale, 0.15f));
}

void PasterReward::tearing() {
  engine::Effects::spawn(engine(), "Particals/cardHide", &node(), {});
  auto& tw = engine().tweens();
  engine::Tween& seq = tw.sequence(box);
  seq.append(tw.shakePosition(box, 1.6f, {40, 40, 0}, 20, 150, true));
  // The tear falls halfway through the 1.6 s shake. The pack moves to the front first, since the
  // cards were added after it and would otherwise cover it.
  seq.insertCallback(0.8f, [this] {
    box->setAsLastSibling();
    playClip(box, "tear0" + std::to_string(packageId + 1));
    playSound("paster1");
  });
  seq.append(tw.moveLocalY(box, -800, 0.4f));
  // join() runs the fade alongside the drop, so the pack vanishes as it falls.
  seq.join(tw.fadeTree(box, 0, 0.4f));
}

void PasterReward::showOkBtn() {
  okBtn->setActive(true);
  // The cards are siblings added later, so the button has to move in front of them. It starts
  // transparent and fades in.
  okBtn->setAsLastSibling();
  okBtn->setLocalPosition(0, -380);
  okBtn->setColor({1, 1, 1, 0});
  engine().tweens().color(okBtn, {1, 1, 1, 1}, 0.3f);
}

// Cards leave 0.2 s apart, each with its own sound and effect. An empty pack has no cards and goes
// straight to the final call.
void PasterReward::close() {
  if (isTouch) return;
  isTouch = true;
  playSound("button");
  auto& tw = engine().tweens();
  for (size_t a = 0; a < itemLists.size(); ++a) {
    engine::Node* card = itemLists[a];
    const float fa = static_cast<float>(a);
    // A card still on its way lands at once, face up, before it fades.
    tw.kill(card);
    const CardSlot slot = cardSlot(counts, static_cast<int>(a));
    card->setActive(true);
    card->setLocalPosition(slot.position.x, slot.position.y);
    card->setLocalScale(slot.scale);
    setSprite(card->find("reward"), facePath(*drawn_[a].paster));
    if (engine::Node* mark = card->find("new")) mark->setActive(false);
    Utils::hideTransAll(card, 0.2f * fa + 0.2f);
    tw.delayedCall(
        0.2f * fa,
        [this, slot] {
          playSound("collect");
          engine::Effects::spawn(engine(), "Particals/cardBagLizi", root_, {slot.position.x, slot.position.y, 0});
        },
        &node());
  }
  Utils::hideScale(okBtn, {}, 0);
  // Waits for the whole row: five cards give 5 * 0.2 + 0.6 = 1.6 s, an empty pack 0.6 s. The album
  // page is refreshed before the callback, which may open the next pack, and the window is
  // destroyed last.
  tw.delayedCall(
      static_cast<float>(counts) * 0.2f + 0.6f,
      [this] {
        if (MainScene* m = ConstValue::main.get())
          if (PasterPage* page = PasterPage::onHome(*m)) page->Refresh();
        if (auto cb = std::move(receiveCb)) cb();
        node().destroy();
      },
      &node());
}

// A null result means that no pack was opened and cb was not run. The callback is set before
// show() so that it is in place when the window closes.
PasterReward* PasterReward::openOnHome(int id, std::function<void()> cb) {
  MainScene* m = ConstValue::main.get();
  if (!m) {
    engine::logWarn("sticker pack: no home screen to open the pack on");
    return nullptr;
  }
  engine::Node* window = m->openWindow(kTemplate);
  PasterReward* pack = window ? window->getComponent<PasterReward>() : nullptr;
  if (!pack) return nullptr;
  pack->SetReceive(std::move(cb));
  pack->show(id);
  return pack;
}

void PasterReward::registerTemplateType() {
  using engine::Component;
  using engine::Node;
  using nlohmann::json;
  engine::Templates::registerComponent("PasterReward", [](Node& node, const json&, std::string&) -> Component* {
    return node.addComponent<PasterReward>();
  });
}

}  // namespace tarnvale
