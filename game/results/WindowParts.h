// What the result windows, the settings corner and the small shell windows share: finding
// their named parts (a missing part is logged once and stood in for, so a broken template
// never crashes a window), wiring buttons, the backdrop fit of full-screen windows, clips
// on the chest and hammer, the round's cover image, and the coins that fly after a video.
// Depends on the engine's widgets, animator, templates and tweens, and the round controller.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Button;
class Component;
class Node;
class Text;
}  // namespace engine

namespace tarnvale {

/// The node at `path` below the owner's node. When the template lacks it, one log line
/// (per window and path) and an empty hidden stand-in node, so callers need no null checks.
engine::Node* windowPart(engine::Component& owner, const std::string& path);
/// The Text at `path` (added to the part when the template has none).
engine::Text* windowText(engine::Component& owner, const std::string& path);
/// The Button at `path`, with `onClick` added to its handlers (a Button is added when the
/// template has none; an image-less stand-in just never gets tapped).
engine::Button* windowButton(engine::Component& owner, const std::string& path, std::function<void()> onClick);

/// Stretches a full-screen backdrop over the whole screen: wider than the canvas it gets
/// the width a x 720, narrower the height 1280 / a (a = the fit factor).
void fitBackdrop(engine::Node* bg);

/// Plays `clip` of the Animator on `node`; a missing animator or clip is logged, nothing else.
void playClip(engine::Node* node, const std::string& clip, bool loop = false);

/// The cover image of the round on screen (the scene fades behind it), or null without a round.
engine::Node* roundLoadImage();

/// The coin shower of a rewarded video on a result screen: `count` coins ("Prefabs/coin_spine")
/// hop one after another, 0.1 s apart, from `from` to `to` (local to the window); each
/// landing spawns "Particals/carrot" at `to` and calls `onLanded` (the window raises its
/// total by one step there).
void flyVideoCoins(engine::Node* window, int count, engine::Vec3 from, engine::Vec3 to, std::function<void()> onLanded);

}  // namespace tarnvale
