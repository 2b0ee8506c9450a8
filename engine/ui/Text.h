// A line or block of text on a node, drawn in the node's rect; colour = node colour.
// Holds state only; the renderer reads it and re-renders when revision() changes.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

class Text final : public Component {
 public:
  explicit Text(std::string text = {}, int fontSize = 32) : text_(std::move(text)), fontSize_(fontSize) {}

  void setText(std::string text);
  const std::string& text() const { return text_; }
  void setFontSize(int size);
  int fontSize() const { return fontSize_; }
  void setAlignment(TextAlign align);
  TextAlign alignment() const { return align_; }
  void setBold(bool bold);
  bool bold() const { return bold_; }
  /// Whether taps hit the text's rect (off by default: labels let taps through to their button).
  void setRaycastTarget(bool on) { raycast_ = on; }
  bool raycastTarget() const { return raycast_; }

  /// Grows by one on every change of what the text looks like.
  uint64_t revision() const { return revision_; }

 private:
  std::string text_;
  int fontSize_;
  TextAlign align_ = TextAlign::Center;
  bool bold_ = false;
  bool raycast_ = false;
  uint64_t revision_ = 1;
};

}  // namespace engine
