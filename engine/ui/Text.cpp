/*
 * Each setter here returns early when its value is unchanged and otherwise raises revision_, so
 * setting the same value every frame causes no re-render.
 */
#include "engine/ui/Text.h"

namespace engine {

void Text::setText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  ++revision_;
}

void Text::setFontSize(int size) {
  if (size == fontSize_) return;
  fontSize_ = size;
  ++revision_;
}

void Text::setAlignment(TextAlign align) {
  if (align == align_) return;
  align_ = align;
  ++revision_;
}

void Text::setBold(bool bold) {
  if (bold == bold_) return;
  bold_ = bold;
  ++revision_;
}

}  // namespace engine
