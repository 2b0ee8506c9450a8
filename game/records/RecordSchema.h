// Binds a plain record's fields to the members of a saved class by name, so that each save
// file only lists its fields once: the class metadata, the values written, the values read
// back (unknown members ignored, missing or mistyped ones left at their defaults), and the
// range each number may hold, applied when a file is loaded.
// Depends on the codec (Nrbf.h), the stored date (TimeKeys.h) and the log.
#pragma once

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "game/records/Nrbf.h"
#include "game/records/TimeKeys.h"

namespace tarnvale::records {

/// A boolean array member, such as the album's page rewards; nullopt is a null array.
using BoolArray5 = std::optional<std::array<bool, 5>>;

/// The values a saved number may hold. A loaded value outside is brought to the nearest end,
/// or to the record's default where no nearest value means anything (`toDefault`).
struct Range {
  int64_t min = std::numeric_limits<int64_t>::min();
  int64_t max = std::numeric_limits<int64_t>::max();
  bool toDefault = false;
};

/// Bounds shared by the record tables. Amounts stay far enough from the 32-bit limits that
/// no reward or price added to them can overflow; second stamps stay within the years
/// 1 to 9999, so that the difference of two never overflows.
inline constexpr int64_t kMaxAmount = 1'000'000'000;
inline constexpr int64_t kMaxLevelNumber = 100'000;
inline constexpr int64_t kMaxSecondStamp = 315'537'897'599;  // 9999-12-31 23:59:59
inline constexpr Range kAnyValue{};
inline constexpr Range kAmount{0, kMaxAmount};
/// The coin balance: never negative in play, but files from other versions may say so.
inline constexpr Range kBalance{-kMaxAmount, kMaxAmount};
inline constexpr Range kDayKey{0, 366};
inline constexpr Range kLevelNumber{1, kMaxLevelNumber};
/// A running timer's start, or -1 for none.
inline constexpr Range kTimerStamp{-1, kMaxSecondStamp};

template <class R>
struct Field {
  std::string_view name;
  std::variant<int32_t R::*, int64_t R::*, bool R::*, float R::*, DateValue R::*, std::optional<std::string> R::*,
               BoolArray5 R::*>
      member;
  Range range{};  ///< for Int32 and Int64 fields
};

/// Logs "records: <what>.<field> <value> is out of range ...; using <value>".
void logOutOfRange(std::string_view what, std::string_view field, int64_t value, const Range& range, int64_t used);

/// Brings every number of `r` into its field's range, one log line per field it changes;
/// `what` names the record in the log ("game_data.fun", "task_data.fun entry 2"). Returns
/// how many fields changed.
template <class R>
int applyRanges(R& r, std::span<const Field<R>> fields, std::string_view what) {
  static const R defaults{};
  int changed = 0;
  for (const auto& f : fields) {
    std::visit(
        [&](auto ptr) {
          using T = std::remove_reference_t<decltype(r.*ptr)>;
          if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>) {
            const int64_t v = r.*ptr;
            if (v >= f.range.min && v <= f.range.max) return;
            const int64_t used =
                f.range.toDefault ? static_cast<int64_t>(defaults.*ptr) : std::clamp(v, f.range.min, f.range.max);
            r.*ptr = static_cast<T>(used);
            logOutOfRange(what, f.name, v, f.range, used);
            ++changed;
          }
        },
        f.member);
  }
  return changed;
}

/// The declared type of one field in the file.
template <class R>
nrbf::TypeSpec fieldType(const Field<R>& f) {
  using nrbf::PrimitiveType;
  using nrbf::TypeSpec;
  switch (f.member.index()) {
    case 0: return TypeSpec::ofPrimitive(PrimitiveType::Int32);
    case 1: return TypeSpec::ofPrimitive(PrimitiveType::Int64);
    case 2: return TypeSpec::ofPrimitive(PrimitiveType::Boolean);
    case 3: return TypeSpec::ofPrimitive(PrimitiveType::Single);
    case 4: return TypeSpec::ofPrimitive(PrimitiveType::DateTime);
    case 5: return TypeSpec::ofString();
    default: return TypeSpec::ofPrimitiveArray(PrimitiveType::Boolean);
  }
}

/// Class metadata for a record: its members in field order.
template <class R>
nrbf::ClassInfo classInfo(std::string_view className, std::span<const Field<R>> fields, std::string_view library) {
  nrbf::ClassInfo info;
  info.name = className;
  info.library = library;
  info.memberNames.reserve(fields.size());
  info.memberTypes.reserve(fields.size());
  for (const auto& f : fields) {
    info.memberNames.emplace_back(f.name);
    info.memberTypes.push_back(fieldType(f));
  }
  return info;
}

/// The file value of one field; arrays it owns are added to `g`. Out of line on purpose: the
/// record types differ in which of these they use.
nrbf::Value valueOf(nrbf::Graph& g, int32_t v);
nrbf::Value valueOf(nrbf::Graph& g, int64_t v);
nrbf::Value valueOf(nrbf::Graph& g, bool v);
nrbf::Value valueOf(nrbf::Graph& g, float v);
nrbf::Value valueOf(nrbf::Graph& g, const DateValue& v);
nrbf::Value valueOf(nrbf::Graph& g, const std::optional<std::string>& v);
nrbf::Value valueOf(nrbf::Graph& g, const BoolArray5& v);

/// Takes a file value into a field when it has a fitting type (any integer that fits, Single
/// or Double for a float); otherwise the field keeps what it holds.
void readInto(int32_t& out, const nrbf::Graph& g, const nrbf::Value& v);
void readInto(int64_t& out, const nrbf::Graph& g, const nrbf::Value& v);
void readInto(bool& out, const nrbf::Graph& g, const nrbf::Value& v);
void readInto(float& out, const nrbf::Graph& g, const nrbf::Value& v);
void readInto(DateValue& out, const nrbf::Graph& g, const nrbf::Value& v);
void readInto(std::optional<std::string>& out, const nrbf::Graph& g, const nrbf::Value& v);
void readInto(BoolArray5& out, const nrbf::Graph& g, const nrbf::Value& v);

std::optional<int32_t> toInt32(const nrbf::Value& v);

/// The member values of a record, in field order, in the graph's memory; arrays it owns are
/// added to `g`.
template <class R>
nrbf::ValueList fieldValues(nrbf::Graph& g, const R& r, std::span<const Field<R>> fields) {
  nrbf::ValueList values = g.newValues();
  values.reserve(fields.size());
  for (const auto& f : fields) std::visit([&](auto ptr) { values.push_back(valueOf(g, r.*ptr)); }, f.member);
  return values;
}

/// Reads records of one saved class: maps the file's members onto the fields once, then
/// fills any number of objects of that class.
template <class R>
class FieldReader {
 public:
  FieldReader(std::span<const Field<R>> fields, const nrbf::ClassInfo& info) : fields_(fields) {
    slots_.reserve(fields.size());
    for (const auto& f : fields) slots_.push_back(info.memberIndex(f.name));
  }

  void read(const nrbf::Graph& g, const nrbf::Object& o, R& r) const {
    for (size_t i = 0; i < fields_.size(); ++i) {
      const int slot = slots_[i];
      if (slot < 0 || static_cast<size_t>(slot) >= o.values.size()) continue;
      const nrbf::Value& v = o.values[static_cast<size_t>(slot)];
      std::visit([&](auto ptr) { readInto(r.*ptr, g, v); }, fields_[i].member);
    }
  }

 private:
  std::span<const Field<R>> fields_;
  std::vector<int> slots_;
};

/// Result of turning bytes into a record: the record, or one line on why not.
template <class R>
struct Decoded {
  std::optional<R> record;
  std::string problem;
  size_t trailingBytes = 0;  ///< bytes after the file's end record (ignored, but worth a log line)
};

/// Graph of one record of class `className` as the root, ready for the writer.
template <class R>
nrbf::Graph singleClassGraph(const R& r, std::string_view className, std::span<const Field<R>> fields,
                             std::string_view library) {
  nrbf::Graph g;
  const uint32_t ci = g.addClass(classInfo(className, fields, library));
  g.rootId = g.add(g.newInstance(ci, 1));
  nrbf::ValueList values = fieldValues(g, r, fields);  // may add arrays to g
  g.find(g.rootId)->values = std::move(values);
  return g;
}

/// "the file holds a GameData", "the file holds an array of Paster": the start of a message
/// about a root of the wrong kind.
inline std::string holdsText(const nrbf::Graph& g, const nrbf::Object& o) {
  return std::string("the file holds ") + (o.isArray ? "" : "a ") + g.describe(o);
}

/// The root of `g` read as a record of class `className`; another root is a problem.
template <class R>
Decoded<R> decodeSingleClass(const nrbf::Graph& g, std::string_view className, std::span<const Field<R>> fields) {
  const nrbf::Object& root = *g.root();
  if (root.isArray || g.classOf(root).name != className)
    return {std::nullopt, holdsText(g, root) + ", not a " + std::string(className)};
  R r;
  FieldReader<R>(fields, g.classOf(root)).read(g, root, r);
  return {std::move(r), {}};
}

/// Parses bytes and hands the graph on; a parse failure becomes the problem line.
template <class R, class FromGraph>
Decoded<R> decodeBytes(std::span<const uint8_t> bytes, FromGraph fromGraph) {
  nrbf::ReadResult read = nrbf::read(bytes);
  if (!read) return {std::nullopt, read.error.describe()};
  Decoded<R> d = fromGraph(*read.graph);
  d.trailingBytes = read.trailingBytes;
  return d;
}

}  // namespace tarnvale::records
