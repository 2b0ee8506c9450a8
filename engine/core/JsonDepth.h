// A bound on how deeply a JSON text may nest arrays and objects, checked on the raw text
// before it is parsed: every reader of game content (templates, level files, map pages, the
// mission catalogue, the settings) walks or copies the parsed value recursively, so a file
// nested thousands deep must be refused before it gets that far. Depends on nlohmann/json.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

/// Deeper than any content of the game (window templates nest about ten levels).
inline constexpr size_t kMaxJsonNesting = 128;

/// Byte offset of the first bracket that opens level `maxDepth + 1`, or npos when the text
/// stays within it. Brackets inside strings do not count; the text need not be valid JSON.
size_t jsonTooDeepAt(std::string_view text, size_t maxDepth = kMaxJsonNesting);

/// Parses without exceptions; text that is not JSON or nests too deep gives a discarded
/// value and one line in `error` ("not valid JSON", "nested deeper than 128 levels at byte 130").
nlohmann::json parseJsonBounded(std::string_view text, std::string* error = nullptr, size_t maxDepth = kMaxJsonNesting);

}  // namespace engine
