/*
 * Builds a showcase screen under a new canvas: backdrop and music, titles, a fan of cards, a
 * tappable star, a progress bar and a sliding panel. Two helpers make the picture and label nodes,
 * and the builder then adds tweens and click handlers to them. The handlers keep a reference to
 * the engine's tween manager, so it must outlive the buttons.
 */
#include "frontends/DemoScene.h"

#include <string>

#include "engine/Engine.h"
#include "engine/anim/Effects.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "uikit/AudioManger.h"
#include "uikit/SoundBank.h"

namespace frontend {
namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;
using engine::Vec3;

// Sets no size of its own, so the node can take the sprite's native one; a caller wanting another
// size sets it afterwards, as the backdrop does.
Node* sprite(engine::Engine& e, Node* parent, const char* name, const std::string& path, Vec2 pos) {
  Node* n = e.world().createNode(name, parent);
  n->addComponent<engine::Image>()->setSprite(path);
  n->setLocalPosition(pos.x, pos.y);
  return n;
}

Node* label(engine::Engine& e, Node* parent, const char* name, const std::string& text, int size, Vec2 pos, Vec2 box,
            bool bold = false) {
  Node* n = e.world().createNode(name, parent);
  auto* t = n->addComponent<engine::Text>(text, size);
  t->setBold(bold);
  n->setSize(box);
  n->setLocalPosition(pos.x, pos.y);
  return n;
}

}  // namespace

void buildDemoScene(engine::Engine& e) {
  engine::TweenManager& tw = e.tweens();
  Node* canvas = engine::Canvas::create(e.world());

  Node* bg = sprite(e, canvas, "bg", "demo/backdrop", {0, 0});
  bg->setSize({720, 1280});
  Node* music = e.world().createNode("Audio", canvas);
  tarnvale::SoundBank::addMusicPlayer(*music);

  Node* title = label(e, canvas, "title", "Tarnvale", 84, {0, 470}, {640, 110}, true);
  title->setColor({1.0f, 0.95f, 0.78f, 1});
  label(e, canvas, "subtitle", "clear the peaks, one card at a time", 30, {0, 390}, {640, 50})
      ->setColor({0.9f, 0.95f, 1, 0.9f});

  // Three cards fanned out: turned, one of them half faded.
  Node* fan = e.world().createNode("fan", canvas);
  fan->setLocalPosition(0, 120);
  const float angles[] = {18, 0, -18};
  const float xs[] = {-170, 0, 170};
  for (int i = 0; i < 3; ++i) {
    // The middle card, i == 1, shows its face and sits 20 points higher. Its distinct name lets
    // the lookup after the loop find it.
    Node* card = sprite(e, fan, i == 1 ? "cardFront" : "card", i == 1 ? "demo/card" : "demo/card_back",
                        {xs[i], i == 1 ? 20.0f : 0.0f});
    card->setLocalScale(1.3f);
    card->setLocalEuler({0, 0, angles[i]});
    if (i == 2) card->setAlpha(0.45f);
    // The handler belongs to a button on the card it captures, so the raw pointer is used only
    // while that node is live.
    card->addComponent<engine::Button>()->addClick([card, &tw] {
      tarnvale::AudioManger::getInstance().PlaySound("nopick", 0);
      tw.shakePosition(card, 0.3f, {15, 15, 0}, 15, 80);
    });
  }
  // The middle card turns once a little and comes back, twice.
  if (Node* front = fan->childNamed("cardFront"))
    tw.rotate(front, {0, 0, 12}, 0.8f).setEase(engine::Ease::InOutSine).setLoops(4, engine::LoopType::Yoyo);

  // A star that breathes for a while; tapping it plays a run of matches.
  Node* star = sprite(e, canvas, "star", "demo/star", {0, -190});
  tw.scale(star, 1.15f, 0.6f).setEase(engine::Ease::InOutSine).setLoops(6, engine::LoopType::Yoyo);
  // Button::click runs a copy of its handler list, which copies the captures too. A shared counter
  // keeps its count across taps, where one held by value would change only in the copy.
  auto run = std::make_shared<int>(0);
  star->addComponent<engine::Button>()->addClick([star, run, &tw] {
    *run = *run % 12 + 1;
    // The count runs from 1 to 12 and then starts again: 1 to 10 give "match_card1" to
    // "match_card10", while 11 and 12 take the "match_card_fire" names.
    const std::string name =
        *run <= 10 ? "match_card" + std::to_string(*run) : "match_card_fire" + std::to_string(*run);
    tarnvale::AudioManger::getInstance().PlaySound(name, 0);
    // Ends the breathing or an earlier punch before the scale is reset, since a tween still
    // running would go on writing the scale. Starting from 1 also keeps quick taps from adding up.
    tw.kill(star);
    star->setLocalScale(1);
    tw.punchScale(star, {0.25f, 0.25f, 0}, 0.4f, 6, 1);
  });
  {
    engine::ParticleSettings glow;
    glow.burst = 24;
    glow.rate = 14;
    glow.duration = 4;
    glow.lifetime = {0.8f, 1.6f};
    glow.speed = {40, 120};
    glow.startSize = {14, 26};
    glow.endSize = {0, 4};
    glow.startColor = {1.0f, 0.9f, 0.5f, 0.9f};
    glow.endColor = {1.0f, 0.7f, 0.2f, 0};
    glow.gravity = {0, 30};
    // As a child of the star, the emitter node follows the star's position and scale.
    Node* sparkle = e.world().createNode("sparkle", star);
    sparkle->addComponent<engine::ParticleEmitter>(glow, engine::Effects::seedFor(e, *sparkle));
  }

  // A progress bar filled to 60 %: dark track, green fill, a label on top.
  Node* track = e.world().createNode("barTrack", canvas);
  // An image without a sprite draws as a plain rect in the node's colour, which is enough for the
  // track.
  track->addComponent<engine::Image>();
  track->setSize({436, 60});
  track->setLocalPosition(0, -380);
  track->setColor({0.05f, 0.1f, 0.12f, 0.75f});
  Node* bar = sprite(e, track, "bar", "demo/bar", {0, 0});
  // Starts empty so that the tween has something to fill: after 0.1 s it grows to 0.6 over 0.8 s.
  // The label is fixed text and reads 60% from the start.
  bar->getComponent<engine::Image>()->setFillAmount(0);
  tw.fillAmount(bar, 0.6f, 0.8f).setDelay(0.1f);
  label(e, track, "barText", "60%", 30, {0, 0}, {200, 44}, true);

  // A panel that slides in from below and settles.
  Node* panel = e.world().createNode("panel", canvas);
  panel->addComponent<engine::Image>();
  panel->setSize({600, 120});
  panel->setColor({0.08f, 0.12f, 0.2f, 0.7f});
  // With a centred pivot, the 120-point panel spans -760 to -640 and so begins just below the
  // canvas, whose bottom edge is at -640. It comes to rest at -530, spanning -590 to -470.
  panel->setLocalPosition(0, -700);
  tw.moveLocalY(panel, -530, 0.7f).setEase(engine::Ease::OutBack).setDelay(0.2f);
  label(e, panel, "hint", "Tap the star to hear a run of matches, a card for a refusal.", 26, {0, 0}, {560, 100})
      ->setColor({1, 1, 1, 0.95f});
}

}  // namespace frontend
