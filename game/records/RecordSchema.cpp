/*
 * Converts record fields to and from the values of a save graph. fieldValues calls valueOf on the
 * way out and FieldReader calls readInto on the way in, the field's C++ type picking the overload.
 * A readInto that meets an unfitting value leaves its output untouched, which is how a record
 * keeps its defaults.
 */
#include "game/records/RecordSchema.h"

#include <limits>

#include "engine/core/Log.h"

namespace tarnvale::records {

nrbf::Value valueOf(nrbf::Graph&, int32_t v) { return nrbf::Value::int32(v); }
nrbf::Value valueOf(nrbf::Graph&, int64_t v) { return nrbf::Value::int64(v); }
nrbf::Value valueOf(nrbf::Graph&, bool v) { return nrbf::Value::boolean(v); }
nrbf::Value valueOf(nrbf::Graph&, float v) { return nrbf::Value::single(v); }
nrbf::Value valueOf(nrbf::Graph&, const DateValue& v) { return nrbf::Value::dateTime(v.toBinary()); }
nrbf::Value valueOf(nrbf::Graph&, const std::optional<std::string>& v) {
  return v ? nrbf::Value::string(*v) : nrbf::Value::null();
}

// The array becomes its own object in the graph and the member holds a reference to it; an absent
// array adds no object.
nrbf::Value valueOf(nrbf::Graph& g, const BoolArray5& a) {
  if (!a) return nrbf::Value::null();
  nrbf::Object o = g.newArray();
  o.lengths = {static_cast<int32_t>(a->size())};
  o.element = nrbf::TypeSpec::ofPrimitive(nrbf::PrimitiveType::Boolean);
  o.values.reserve(a->size());
  for (bool b : *a) o.values.push_back(nrbf::Value::boolean(b));
  return nrbf::Value::reference(g.add(std::move(o)));
}

void logOutOfRange(std::string_view what, std::string_view field, int64_t value, const Range& range, int64_t used) {
  engine::logWarn("records: " + std::string(what) + ": " + std::string(field) + " " + std::to_string(value) +
                  " is out of range (" + std::to_string(range.min) + " to " + std::to_string(range.max) + "); using " +
                  std::to_string(used));
}

// The bounds are checked before narrowing: 3000000000 gives nullopt instead of wrapping, so
// readInto keeps the field's old value and applyRanges later checks that one.
std::optional<int32_t> toInt32(const nrbf::Value& v) {
  const auto x = v.asInteger();
  if (!x || *x < std::numeric_limits<int32_t>::min() || *x > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(*x);
}

void readInto(int32_t& out, const nrbf::Graph&, const nrbf::Value& v) {
  if (const auto x = toInt32(v)) out = *x;
}

void readInto(int64_t& out, const nrbf::Graph&, const nrbf::Value& v) {
  if (const auto x = v.asInteger()) out = *x;
}

void readInto(bool& out, const nrbf::Graph&, const nrbf::Value& v) {
  if (const auto x = v.asBool()) out = *x;
}

void readInto(float& out, const nrbf::Graph&, const nrbf::Value& v) {
  if (const auto x = v.asReal()) out = static_cast<float>(*x);
}

void readInto(DateValue& out, const nrbf::Graph&, const nrbf::Value& v) {
  if (const auto x = v.asDateTime()) out = DateValue::fromBinary(*x);
}

void readInto(std::optional<std::string>& out, const nrbf::Graph&, const nrbf::Value& v) {
  // Null counts as a value and clears the string; other kinds change nothing.
  if (v.kind == nrbf::Value::Kind::String) out = v.text;
  else if (v.isNull()) out.reset();
}

void readInto(BoolArray5& out, const nrbf::Graph& g, const nrbf::Value& v) {
  if (v.isNull()) {
    out.reset();
    return;
  }
  if (v.kind != nrbf::Value::Kind::Reference) return;
  const nrbf::Object* o = g.find(v.referenceId());
  if (!o || !o->isArray || o->lengths.size() != 1) return;
  // A longer or shorter array from another version keeps the entries the album has pages for.
  std::array<bool, 5> a{};
  // Three stored entries leave a[3] and a[4] false; of seven, the last two are dropped. A null
  // entry reads as false, but a mistyped one among those read abandons the array with out
  // unchanged, since only a was filled.
  for (size_t i = 0; i < a.size() && i < o->values.size(); ++i) {
    const auto b = o->values[i].asBool();
    if (!b && !o->values[i].isNull()) return;
    a[i] = b.value_or(false);
  }
  out = a;
}

}  // namespace tarnvale::records
