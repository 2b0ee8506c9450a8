/*
 * Scans raw text for bracket depth before handing it to the parser, so overly nested input is
 * refused without building a value. Both failures come back as a discarded value, which callers
 * must check for.
 */
#include "engine/core/JsonDepth.h"

namespace engine {

size_t jsonTooDeepAt(std::string_view text, size_t maxDepth) {
  size_t depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;  // the escaped character cannot end the string
      else if (c == '"') inString = false;
      continue;
    }
    switch (c) {
      case '"': inString = true; break;
      case '[':
      case '{':
        // With maxDepth 2, the text "[[[" stops at offset 2, where depth becomes 3.
        if (++depth > maxDepth) return i;
        break;
      case ']':
      case '}':
        // A stray closing bracket must not wrap the unsigned depth around.
        if (depth > 0) --depth;
        break;
      default: break;
    }
  }
  return std::string_view::npos;
}

nlohmann::json parseJsonBounded(std::string_view text, std::string* error, size_t maxDepth) {
  if (const size_t at = jsonTooDeepAt(text, maxDepth); at != std::string_view::npos) {
    if (error) *error = "nested deeper than " + std::to_string(maxDepth) + " levels at byte " + std::to_string(at);
    return nlohmann::json::value_t::discarded;
  }
  nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded() && error) *error = "not valid JSON";
  return j;
}

}  // namespace engine
