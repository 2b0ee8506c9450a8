/*
 * Converts the two saved records to and from JSON by walking their field tables, so one pair of
 * templates serves both. Each table entry holds a name, a member pointer and a range, and the
 * pointer's type selects the conversion at compile time. Writing cannot refuse a value, whereas
 * reading stops at the first bad field and passes its description back through problem.
 */
#include "game/services/CloudRecords.h"

#include <limits>
#include <type_traits>

namespace tarnvale {
namespace {

using nlohmann::json;

// A date's ticks run to the last moment of the year 9999.
constexpr int64_t kMaxDateTicks = 3'155'378'975'999'999'999LL;

template <class R, size_t N>
json toCloud(const R& r, const std::array<records::Field<R>, N>& fields) {
  json out = json::object();
  for (const auto& f : fields) {
    const std::string key(f.name);
    // The visit recovers the member's real type from the variant, and `if constexpr` then compiles
    // only the branch that fits it.
    std::visit(
        [&](auto ptr) {
          using T = std::remove_cvref_t<decltype(r.*ptr)>;
          const T& v = r.*ptr;
          if constexpr (std::is_same_v<T, DateValue>) out[key] = json{{"ticks", v.ticks}, {"kind", v.kind}};
          else if constexpr (std::is_same_v<T, std::optional<std::string>> || std::is_same_v<T, records::BoolArray5>)
            out[key] = v ? json(*v) : json(nullptr);
          else out[key] = v;
        },
        f.member);
  }
  return out;
}

// Returns false so that a check can report and refuse in one statement. The problem pointer may be
// null, in which case the text is dropped.
bool fail(std::string* problem, const std::string& what) {
  if (problem) *problem = what;
  return false;
}

template <class T>
bool readInteger(const json& v, const records::Range& range, const std::string& key, T& out, std::string* problem) {
  // A number written with a fraction is refused even when it is whole: 5 passes, 5.0 does not.
  if (!v.is_number_integer()) return fail(problem, key + " is not a whole number");
  const bool isUnsigned = v.is_number_unsigned();
  // Must come before the signed read: 9223372036854775808 is one above the int64_t maximum and
  // would turn negative in the conversion.
  if (isUnsigned && v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
    return fail(problem, key + " is out of range");
  const int64_t n = v.get<int64_t>();
  // Tests the limits of T as well as the field's range, so the cast below cannot truncate. For an
  // int32_t field, 3000000000 fits in n but exceeds 2147483647 and is refused, however wide the
  // range is.
  if (n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max() || n < range.min || n > range.max)
    return fail(problem, key + " " + std::to_string(n) + " is out of range");
  out = static_cast<T>(n);
  return true;
}

template <class R, size_t N>
std::optional<R> fromCloud(const json& in, const std::array<records::Field<R>, N>& fields, std::string* problem) {
  if (!in.is_object()) {
    fail(problem, "the record is not a JSON object");
    return std::nullopt;
  }
  // Values go into a local record that starts from its defaults. A refusal halfway through
  // discards it, so the caller never receives a partly filled one.
  R r{};
  for (const auto& f : fields) {
    const std::string key(f.name);
    const auto it = in.find(key);
    if (it == in.end()) continue;  // written by a version without it: its default
    const json& v = *it;
    const bool ok = std::visit(
        [&](auto ptr) {
          using T = std::remove_cvref_t<decltype(r.*ptr)>;
          T& out = r.*ptr;
          if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>) {
            return readInteger(v, f.range, key, out, problem);
          } else if constexpr (std::is_same_v<T, bool>) {
            if (!v.is_boolean()) return fail(problem, key + " is not true or false");
            out = v.get<bool>();
            return true;
          } else if constexpr (std::is_same_v<T, float>) {
            if (!v.is_number()) return fail(problem, key + " is not a number");
            out = v.get<float>();
            return true;
          } else if constexpr (std::is_same_v<T, DateValue>) {
            if (!v.is_object() || !v.contains("ticks") || !v.contains("kind"))
              return fail(problem, key + " is not a date {\"ticks\", \"kind\"}");
            int64_t ticks = 0;
            int32_t kind = 0;
            // Ticks and kind are read into temporaries under their own ranges, with the key
            // extended to "name.ticks" or "name.kind" so that the problem text names the exact
            // part.
            if (!readInteger(v["ticks"], {0, kMaxDateTicks}, key + ".ticks", ticks, problem)) return false;
            if (!readInteger(v["kind"], {0, 3}, key + ".kind", kind, problem)) return false;
            out = {ticks, static_cast<uint8_t>(kind)};
            return true;
          } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            if (v.is_null()) out = std::nullopt;
            else if (v.is_string()) out = v.get<std::string>();
            else return fail(problem, key + " is not text");
            return true;
          } else {
            static_assert(std::is_same_v<T, records::BoolArray5>);
            if (v.is_null()) {
              out = std::nullopt;
              return true;
            }
            // The length must be exactly 5, which also makes the fixed loop below stay within the
            // JSON array.
            if (!v.is_array() || v.size() != 5) return fail(problem, key + " is not a list of 5 true/false values");
            // Filled aside and assigned only after all five elements have passed.
            std::array<bool, 5> a{};
            for (size_t i = 0; i < 5; ++i) {
              if (!v[i].is_boolean()) return fail(problem, key + " is not a list of 5 true/false values");
              a[i] = v[i].get<bool>();
            }
            out = a;
            return true;
          }
        },
        f.member);
    if (!ok) return std::nullopt;
  }
  return r;
}

}  // namespace

json gameDataToCloud(const GameData& data) { return toCloud(data, kGameDataFields); }
json timeInfoToCloud(const TimeInfo& info) { return toCloud(info, kTimeInfoFields); }

std::optional<GameData> gameDataFromCloud(const json& json, std::string* problem) {
  return fromCloud(json, kGameDataFields, problem);
}
std::optional<TimeInfo> timeInfoFromCloud(const json& json, std::string* problem) {
  return fromCloud(json, kTimeInfoFields, problem);
}

}  // namespace tarnvale
