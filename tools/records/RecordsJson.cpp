/*
 * Converts save records to JSON and back, driven by the field tables of the record types. Reading
 * parses the bytes into a graph, picks a decoder from the root object and lets fieldsToJson() copy
 * out each listed member. Writing goes the other way: fromJson() picks the record by its "class"
 * text, fieldsFromJson() checks and fills it, and the matching encoder makes the bytes. Both
 * directions visit the same member pointers, so a new member type needs a branch in each. Bad JSON
 * is thrown as a FieldError from any depth and becomes a problem text in saveFileFromJson().
 */
#include "tools/records/RecordsJson.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "game/album/Paster.h"
#include "game/missions/Task.h"
#include "game/records/GameData.h"
#include "game/records/TimeInfo.h"

namespace tarnvale {
namespace {

using json = Json;

// These names are written by saveFileToJson() and matched by fromJson(), so both directions must
// share them. The task list's name is shorter than the generic type name found in the file.
constexpr const char* kTaskListClass = "List<Task>";
constexpr const char* kAlbumClass = "Paster[,]";

// Internal exception, thrown only beneath fromJson() and caught in saveFileFromJson(). field holds
// the path to the faulty value.
struct FieldError {
  std::string field;
  std::string message;
};

// Being noreturn lets callers carry on as if the check had passed, and lets fromJson() end on a
// call to it without returning a value.
[[noreturn]] void bad(const std::string& field, const std::string& message) { throw FieldError{field, message}; }

// JSON has no NaN or infinities; a percent of 0 / 0 must still survive the trip.
json realToJson(float f) {
  // These three spellings must match the ones fieldsFromJson() accepts for a float.
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  // The shortest text that reads back as this float, so 1.2f shows as 1.2.
  char buf[32];
  // to_chars writes no terminating zero, hence the string built from the range before strtod.
  // Widening 1.2f directly would give about 1.2000000477 as a double.
  const auto end = std::to_chars(buf, buf + sizeof buf, f).ptr;
  return std::strtod(std::string(buf, end).c_str(), nullptr);
}

// Accepts whole numbers in lo to hi, both included; 5.0 is refused because JSON holds it as a
// float. hi must not be negative, since it is cast to unsigned below.
int64_t integerFrom(const json& j, const std::string& field, int64_t lo, int64_t hi) {
  if (!j.is_number_integer()) bad(field, "expected an integer");
  // Large unsigned values are caught before the signed conversion: 18446744073709551615 would turn
  // into -1 and could pass the range test.
  if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(hi)) bad(field, "out of range");
  const auto v = j.get<int64_t>();
  if (v < lo || v > hi) bad(field, "out of range");
  return v;
}

// Adds the members to out in table order. A caller may pass an object that already holds "class",
// which then stays first because the JSON type keeps insertion order. An empty optional becomes
// null, so it stays distinct from an empty text.
template <class R>
json fieldsToJson(const R& r, std::span<const records::Field<R>> fields, json out = json::object()) {
  for (const auto& f : fields) {
    std::visit(
        [&](auto ptr) {
          using T = std::remove_cvref_t<decltype(r.*ptr)>;
          const T& v = r.*ptr;
          json& slot = out[std::string(f.name)];
          if constexpr (std::is_same_v<T, float>) slot = realToJson(v);
          else if constexpr (std::is_same_v<T, DateValue>) slot = json{{"ticks", v.ticks}, {"kind", v.kind}};
          else if constexpr (std::is_same_v<T, std::optional<std::string>> || std::is_same_v<T, records::BoolArray5>)
            slot = v ? json(*v) : json(nullptr);
          else slot = v;
        },
        f.member);
  }
  return out;
}

// Fills r from the object j. Members absent from j keep the value r came in with, so the caller
// chooses the defaults. A failure may leave r partly filled; the callers here drop it, as the
// exception passes through them. where is the path used in messages, such as "tasks[2]", and is
// empty for the root.
template <class R>
void fieldsFromJson(const json& j, R& r, std::span<const records::Field<R>> fields, const std::string& where,
                    std::initializer_list<std::string_view> alsoAllowed = {}) {
  if (!j.is_object()) bad(where.empty() ? "(root)" : where, "expected an object");
  const std::string prefix = where.empty() ? "" : where + ".";
  // Keys are checked before any member is set, so a misspelled name is reported instead of quietly
  // leaving its member at the default. alsoAllowed admits keys such as "class" that are no member.
  for (const auto& [key, value] : j.items()) {
    bool known = false;
    for (const auto& f : fields) known = known || f.name == key;
    for (auto a : alsoAllowed) known = known || a == key;
    if (!known) bad(prefix + key, "not a member of this record");
  }
  for (const auto& f : fields) {
    const auto it = j.find(std::string(f.name));
    if (it == j.end()) continue;
    const std::string name = prefix + std::string(f.name);
    const json& v = *it;
    std::visit(
        [&](auto ptr) {
          using T = std::remove_cvref_t<decltype(r.*ptr)>;
          T& out = r.*ptr;
          if constexpr (std::is_same_v<T, int32_t>) {
            out = static_cast<int32_t>(
                integerFrom(v, name, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
          } else if constexpr (std::is_same_v<T, int64_t>) {
            out = integerFrom(v, name, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
          } else if constexpr (std::is_same_v<T, bool>) {
            if (!v.is_boolean()) bad(name, "expected true or false");
            out = v.get<bool>();
          } else if constexpr (std::is_same_v<T, float>) {
            // Integers are accepted too, so 1 reads as 1.0f.
            if (v.is_number()) out = v.get<float>();
            else if (v == "NaN") out = std::numeric_limits<float>::quiet_NaN();
            else if (v == "Infinity") out = std::numeric_limits<float>::infinity();
            else if (v == "-Infinity") out = -std::numeric_limits<float>::infinity();
            else bad(name, "expected a number");
          } else if constexpr (std::is_same_v<T, DateValue>) {
            // The size test refuses extra keys, which the check above does not see inside a nested
            // object.
            if (!v.is_object() || !v.contains("ticks") || !v.contains("kind") || v.size() != 2)
              bad(name, "expected {\"ticks\": N, \"kind\": K}");
            // The limits keep ticks within 62 bits and kind within two.
            out.ticks = integerFrom(v["ticks"], name + ".ticks", 0, 0x3FFF'FFFF'FFFF'FFFFLL);
            out.kind = static_cast<uint8_t>(integerFrom(v["kind"], name + ".kind", 0, 3));
          } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            if (v.is_null()) out.reset();
            else if (v.is_string()) out = v.get<std::string>();
            else bad(name, "expected text or null");
          } else {
            // What remains is the optional array of five booleans. It is built in a local first,
            // so a bad element leaves the member untouched. The return after a null leaves only
            // the lambda, and the loop goes on to the next field.
            if (v.is_null()) {
              out.reset();
              return;
            }
            if (!v.is_array() || v.size() != 5) bad(name, "expected an array of 5 booleans or null");
            std::array<bool, 5> a{};
            for (size_t i = 0; i < 5; ++i) {
              if (!v[i].is_boolean()) bad(name + "[" + std::to_string(i) + "]", "expected true or false");
              a[i] = v[i].get<bool>();
            }
            out = a;
          }
        },
        f.member);
  }
}

// Writes an array of pages, each an array of stickers, in the nesting and order that fromJson()
// reads back by position.
json albumToJson(const PasterAlbum& album) {
  json pages = json::array();
  for (const auto& page : album) {
    json row = json::array();
    for (const Paster& p : page) row.push_back(fieldsToJson<Paster>(p, kPasterFields));
    pages.push_back(std::move(row));
  }
  return pages;
}

// Turns a JSON record into save bytes, or throws FieldError. The "class" text alone picks the
// record; the other keys are then checked against that choice.
std::vector<uint8_t> fromJson(const json& j) {
  if (!j.is_object()) bad("(root)", "expected an object");
  const auto cls = j.find("class");
  if (cls == j.end() || !cls->is_string()) bad("class", "expected the record's class name");
  const std::string name = cls->get<std::string>();
  if (name == "GameData") {
    GameData d;
    fieldsFromJson<GameData>(j, d, kGameDataFields, "", {"class"});
    return encodeGameData(d);
  }
  if (name == "TimeInfo") {
    TimeInfo t;
    fieldsFromJson<TimeInfo>(j, t, kTimeInfoFields, "", {"class"});
    return encodeTimeInfo(t);
  }
  if (name == kTaskListClass) {
    // The wrapper object has no field table, so its keys are checked here. An empty "tasks" array
    // is accepted and encodes an empty list.
    for (const auto& [key, value] : j.items())
      if (key != "class" && key != "tasks") bad(key, "not a member of the task list");
    const auto tasks = j.find("tasks");
    if (tasks == j.end() || !tasks->is_array()) bad("tasks", "expected an array of tasks");
    std::vector<Task> list;
    for (size_t i = 0; i < tasks->size(); ++i) {
      Task t;
      fieldsFromJson<Task>((*tasks)[i], t, kTaskFields, "tasks[" + std::to_string(i) + "]");
      list.push_back(t);
    }
    return encodeTaskList(list);
  }
  if (name == kAlbumClass) {
    for (const auto& [key, value] : j.items())
      if (key != "class" && key != "album") bad(key, "not a member of the album");
    const auto pages = j.find("album");
    // Unlike members, pages and stickers cannot be left out: position is their only identity, so a
    // short array would be ambiguous.
    if (pages == j.end() || !pages->is_array() || pages->size() != kAlbumPages)
      bad("album", "expected an array of 5 pages");
    // Starts from a fresh album so that members left out of a sticker keep the fresh value for
    // that very position. A fault in the last sticker is reported under "album[4][11]".
    PasterAlbum album = makeFreshAlbum();
    for (size_t k = 0; k < kAlbumPages; ++k) {
      const std::string where = "album[" + std::to_string(k) + "]";
      const json& page = (*pages)[k];
      if (!page.is_array() || page.size() != kStickersPerPage) bad(where, "expected an array of 12 stickers");
      for (size_t p = 0; p < kStickersPerPage; ++p)
        fieldsFromJson<Paster>(page[p], album[k][p], kPasterFields, where + "[" + std::to_string(p) + "]");
    }
    return encodePasterAlbum(album);
  }
  bad("class", "\"" + name + "\" is none of GameData, TimeInfo, " + kTaskListClass + ", " + kAlbumClass);
}

}  // namespace

// Chooses by the root object: the two single records by class name, an array as the album, and a
// generic list as the tasks. Each decoder can still refuse the graph, and its problem text is
// passed on.
RecordsJson saveFileToJson(std::span<const uint8_t> bytes) {
  const nrbf::ReadResult read = nrbf::read(bytes);
  if (!read) return {std::nullopt, read.error.describe()};
  const nrbf::Graph& g = *read.graph;
  const nrbf::Object& root = *g.root();
  const std::string what = g.describe(root);
  if (!root.isArray && what == "GameData") {
    auto d = decodeGameData(g);
    if (!d.record) return {std::nullopt, d.problem};
    return {fieldsToJson<GameData>(*d.record, kGameDataFields, json{{"class", what}}), {}};
  }
  if (!root.isArray && what == "TimeInfo") {
    auto d = decodeTimeInfo(g);
    if (!d.record) return {std::nullopt, d.problem};
    return {fieldsToJson<TimeInfo>(*d.record, kTimeInfoFields, json{{"class", what}}), {}};
  }
  // Any array root is handed to the album decoder, which decides whether it really is one.
  if (root.isArray) {
    auto d = decodePasterAlbum(g);
    if (!d.record) return {std::nullopt, d.problem};
    return {json{{"class", kAlbumClass}, {"album", albumToJson(*d.record)}}, {}};
  }
  // Only the start is compared, because a generic type's name goes on with its type arguments. The
  // element type is left for decodeTaskList() to deal with.
  if (what.rfind("System.Collections.Generic.List`1", 0) != 0)
    return {std::nullopt, records::holdsText(g, root) + ", which is none of the four save records"};
  auto d = decodeTaskList(g);
  if (!d.record) return {std::nullopt, d.problem};
  json tasks = json::array();
  for (const Task& t : *d.record) tasks.push_back(fieldsToJson<Task>(t, kTaskFields));
  return {json{{"class", kTaskListClass}, {"tasks", std::move(tasks)}}, {}};
}

// On success the problem is empty. Otherwise the bytes are, and a "curlevel" given as text yields:
// JSON field "curlevel": expected an integer.
RecordsBytes saveFileFromJson(const Json& json) {
  try {
    return {fromJson(json), {}};
  } catch (const FieldError& e) {
    return {std::nullopt, "JSON field \"" + e.field + "\": " + e.message};
  }
}

}  // namespace tarnvale
