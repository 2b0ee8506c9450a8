/*
 * Edits a UTF-8 string by whole characters and mirrors it into the node's Text. Focus is held by
 * the engine's input object, not here, so focused() asks it each time. Insert and erase redraw
 * before calling onChange, so the handler finds the display up to date.
 */
#include "engine/ui/TextField.h"

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Counts the bytes that do not continue a character, so a two-byte letter counts once.
size_t codePoints(const std::string& s) {
  size_t n = 0;
  for (const unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

void TextField::awake() {
  text_ = node().getComponent<Text>();
  if (!text_) text_ = node().addComponent<Text>();
  // Text lets taps through by default, and the field needs them to gain focus.
  text_->setRaycastTarget(true);
  redraw();
}

void TextField::onDestroy() {
  // Gives up the focus so that input does not keep pointing at a destroyed field.
  if (focused()) engine().input().focusText(nullptr);
}

bool TextField::focused() const { return engine().input().focusedText() == this; }

void TextField::onPointerClick(const PointerEvent&) { engine().input().focusText(this); }

void TextField::setValue(std::string value) {
  value_.clear();
  insert(value);
}

void TextField::insert(const std::string& utf8) {
  const size_t before = value_.size();
  size_t count = codePoints(value_);
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte tells the length: 0xE2 >> 4 is 14, so three bytes. A stray continuation byte
    // gives 0.
    const size_t len = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > utf8.size()) break;  // not UTF-8: the rest is dropped
    bool whole = true;
    for (size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(utf8[i + k]) & 0xC0) != 0x80) whole = false;
    if (!whole) break;
    if (!(len == 1 && (lead < 0x20 || lead == 0x7F))) {
      if (count >= maxChars) break;
      value_.append(utf8, i, len);
      ++count;
    }
    i += len;
  }
  if (value_.size() != before) {
    redraw();
    if (onChange) onChange(value_);
  }
}

void TextField::erase() {
  if (value_.empty()) return;
  size_t cut = value_.size() - 1;
  while (cut > 0 && (static_cast<unsigned char>(value_[cut]) & 0xC0) == 0x80) --cut;
  value_.erase(cut);
  redraw();
  if (onChange) onChange(value_);
}

void TextField::redraw() {
  if (!text_) return;
  const bool caret = focused();
  text_->setText(value_.empty() && !caret ? placeholder : value_ + (caret ? "|" : ""));
}

}  // namespace engine
