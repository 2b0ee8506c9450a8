// What every window shares: finding its named parts (a missing part is logged once and
// stood in for, so a broken template never crashes a window), wiring buttons, the backdrop
// fit of full-screen windows, and clips on the chest and hammer. Knows no game rule.
// Depends on the engine's widgets, animator and resources.
#pragma once

#include <functional>
#include <string>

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

}  // namespace tarnvale
