/*
 * Turns level files, page files and stock entries from text into typed data, or returns nothing
 * together with a reason. `parseRoot` makes sure the text is a JSON object, then a `Reader` copies
 * the fields into structures that already hold their defaults. Its methods return false on a
 * fault, so calls are chained with `&&` and stop at the first one. Only shape and number range are
 * checked here; whether the values make a playable level is left to `levelFaults`.
 */
#include "game/table/MapData.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/core/JsonDepth.h"

namespace tarnvale {
namespace {

using nlohmann::json;

// Field readers: a missing key keeps the default, a key of the wrong type is an error.
// Numbers may be written as integers or floats in either kind of field.
struct Reader {
  std::string error;

  // Keeps the first message and returns false, so a caller can report and leave in one statement.
  bool fail(const std::string& where, const char* what) {
    if (error.empty()) error = where + ": " + what;
    return false;
  }
  bool toInt(const json& v, int32_t& out, const std::string& where) {
    if (!v.is_number()) return fail(where, "not a number");
    if (v.is_number_float()) {
      const double d = v.get<double>();
      // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
      // The cast that follows drops the fraction: 3.9 becomes 3 and -2.7 becomes -2.
      if (!(d >= INT32_MIN && d <= INT32_MAX)) return fail(where, "out of range");
      out = static_cast<int32_t>(d);
      return true;
    }
    // Unsigned values are tested as unsigned first. Read as `int64_t`, 18446744073709551615 would
    // turn into -1 and slip through the range test.
    if (v.is_number_unsigned() ? v.get<uint64_t>() > INT32_MAX
                               : (v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX))
      return fail(where, "out of range");
    out = static_cast<int32_t>(v.get<int64_t>());
    return true;
  }
  bool readInt(const json& obj, const char* key, int32_t& out, const std::string& where) {
    auto it = obj.find(key);
    // An explicit null counts as a missing key, so the default stays.
    if (it == obj.end() || it->is_null()) return true;
    return toInt(*it, out, where + "." + key);
  }
  bool readFloat(const json& obj, const char* key, float& out, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return true;
    if (!it->is_number()) return fail(where + "." + key, "not a number");
    out = it->get<float>();
    return true;
  }
  bool readIntArray(const json& obj, const char* key, std::vector<int32_t>& out, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return true;
    if (!it->is_array()) return fail(where + "." + key, "not an array");
    // Default entries are dropped only once the file is known to supply an array.
    out.clear();
    for (size_t i = 0; i < it->size(); ++i) {
      int32_t v = 0;
      if (!toInt((*it)[i], v, where + "." + key + "[" + std::to_string(i) + "]")) return false;
      out.push_back(v);
    }
    return true;
  }
  // Success with a null `out` means the key was missing, so callers test the pointer before using
  // it. It points into `obj`, which must outlive it.
  bool readObject(const json& obj, const char* key, const json*& out, const std::string& where) {
    auto it = obj.find(key);
    out = nullptr;
    if (it == obj.end() || it->is_null()) return true;
    if (!it->is_object()) return fail(where + "." + key, "not an object");
    out = &*it;
    return true;
  }
  bool readArray(const json& obj, const char* key, const json*& out, const std::string& where) {
    auto it = obj.find(key);
    out = nullptr;
    if (it == obj.end() || it->is_null()) return true;
    if (!it->is_array()) return fail(where + "." + key, "not an array");
    out = &*it;
    return true;
  }

  bool readCard(const json& obj, CardData& card, const std::string& where) {
    if (!obj.is_object()) return fail(where, "not an object");
    const json* pos = nullptr;
    if (!readInt(obj, "key", card.key, where) || !readInt(obj, "point", card.point, where) ||
        !readInt(obj, "specialType", card.specialType, where) || !readInt(obj, "color", card.color, where) ||
        !readInt(obj, "direction", card.direction, where) || !readInt(obj, "group", card.group, where) ||
        !readFloat(obj, "rotate", card.rotate, where) || !readObject(obj, "position", pos, where) ||
        !readIntArray(obj, "preCardList", card.preCardList, where))
      return false;
    // Without a position object, the card keeps its default coordinates.
    if (pos) {
      const std::string p = where + ".position";
      if (!readFloat(*pos, "x", card.position.x, p) || !readFloat(*pos, "y", card.position.y, p) ||
          !readFloat(*pos, "z", card.position.z, p))
        return false;
    }
    return true;
  }
};

std::optional<json> parseRoot(std::string_view text, std::string* error) {
  std::string why;
  json root = engine::parseJsonBounded(text, &why);
  // A failed parse comes back as a discarded value, not as an exception.
  if (root.is_discarded()) {
    if (error) *error = why;
    return std::nullopt;
  }
  if (!root.is_object()) {
    if (error) *error = "the top level is not an object";
    return std::nullopt;
  }
  return root;
}

}  // namespace

std::optional<MapData> parseMapData(std::string_view text, std::string* error) {
  auto root = parseRoot(text, error);
  if (!root) return std::nullopt;
  Reader r;
  MapData map;
  // Both point into `root`, which therefore has to stay alive until the lists are copied.
  const json* draws = nullptr;
  const json* cards = nullptr;
  bool ok = r.readInt(*root, "level", map.level, "level file") &&
            r.readIntArray(*root, "stars", map.stars, "level file") &&
            r.readInt(*root, "drawCardSize", map.drawCardSize, "level file") &&
            r.readArray(*root, "drawCardList", draws, "level file") &&
            r.readArray(*root, "gameCardList", cards, "level file");
  if (ok && draws) {
    for (size_t i = 0; i < draws->size() && ok; ++i) {
      if (!(*draws)[i].is_string()) ok = r.fail("drawCardList[" + std::to_string(i) + "]", "not a string");
      else map.drawCardList.push_back((*draws)[i].get<std::string>());
    }
  }
  if (ok && cards) {
    // Sized up front so that each card is filled in place over its defaults. A fault ends the
    // loop, and the partly filled map is never returned.
    map.gameCardList.resize(cards->size());
    for (size_t i = 0; i < cards->size() && ok; ++i)
      ok = r.readCard((*cards)[i], map.gameCardList[i], "gameCardList[" + std::to_string(i) + "]");
  }
  if (!ok) {
    if (error) *error = r.error;
    return std::nullopt;
  }
  return map;
}

std::optional<LvDataList> parseLvDataList(std::string_view text, std::string* error) {
  auto root = parseRoot(text, error);
  if (!root) return std::nullopt;
  Reader r;
  LvDataList page;
  const json* items = nullptr;
  bool ok = r.readArray(*root, "list", items, "page file");
  if (ok && items) {
    page.list.resize(items->size());
    for (size_t i = 0; i < items->size() && ok; ++i) {
      const std::string where = "list[" + std::to_string(i) + "]";
      const json& item = (*items)[i];
      if (!item.is_object()) {
        ok = r.fail(where, "not an object");
        break;
      }
      LvData& d = page.list[i];
      // A page entry may omit any of these fields; only a wrong type or an out-of-range number
      // fails the page.
      ok = r.readInt(item, "lv", d.lv, where) && r.readInt(item, "difficulty", d.difficulty, where) &&
           r.readInt(item, "rewardType", d.rewardType, where) && r.readInt(item, "num", d.num, where);
    }
  }
  if (!ok) {
    if (error) *error = r.error;
    return std::nullopt;
  }
  return page;
}

std::optional<StockEntry> parseStockEntry(std::string_view entry, std::string* error) {
  // "3#60" gives key "3" and value 60, and "3#60#x" gives the same. The key stays text and is not
  // checked for being a number.
  const size_t hash = entry.find('#');
  if (hash == std::string_view::npos) {
    if (error) *error = "stock entry \"" + std::string(entry) + "\" has no '#'";
    return std::nullopt;
  }
  // The value is the piece between the first and any second '#'.
  std::string_view value = entry.substr(hash + 1);
  value = value.substr(0, value.find('#'));
  StockEntry out;
  out.key = std::string(entry.substr(0, hash));
  const char* begin = value.data();
  const char* end = begin + value.size();
  // `std::from_chars` does not accept a leading plus sign, so it is stepped over: "3#+7" reads as
  // 7.
  if (begin != end && *begin == '+') ++begin;
  auto [ptr, ec] = std::from_chars(begin, end, out.value);
  // The whole piece must be one integer that fits. "3#" is empty, "3#12a" stops before the end,
  // and a number too large for an int sets `ec`.
  if (value.empty() || ec != std::errc() || ptr != end) {
    if (error) *error = "stock entry \"" + std::string(entry) + "\" has no integer after '#'";
    return std::nullopt;
  }
  return out;
}

std::optional<std::map<std::string, int>> parseDrawDict(const std::vector<std::string>& entries, std::string* error) {
  std::map<std::string, int> dict;
  for (const std::string& text : entries) {
    auto entry = parseStockEntry(text, error);
    if (!entry) return std::nullopt;
    // Positions are compared as text, so a second "3" fails the whole list, while "3" and "03"
    // count as two different positions.
    if (!dict.emplace(entry->key, entry->value).second) {
      if (error) *error = "two stock entries for position " + entry->key;
      return std::nullopt;
    }
  }
  return dict;
}

}  // namespace tarnvale
