/*
 * Converts JSON values to floats, vectors, colours and plain members, and vectors and colours back
 * to arrays. Vector components pass through readFloat and gather in locals first, so a failure
 * halfway leaves the caller's value as it was. The optional readers hand a checking function to
 * readMember, which runs it only when the key is present.
 */
#include "engine/resources/JsonFields.h"

#include <cmath>
#include <cstdio>

namespace engine::jsonfields {

bool readFloat(const nlohmann::json& j, float& out, std::string& error) {
  if (!j.is_number()) {
    error = "expected a number, got " + j.dump();
    return false;
  }
  const double v = j.get<double>();
  if (!std::isfinite(v)) {
    error = "expected a finite number";
    return false;
  }
  out = static_cast<float>(v);
  return true;
}

namespace {
// `out` needs room for maxCount floats. Elements before a bad one are already written when this
// fails, and places past the array's size keep what the caller put there, which is how a default z
// or alpha survives.
bool readArray(const nlohmann::json& j, float* out, size_t minCount, size_t maxCount, std::string& error) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
    error = "expected an array of " + std::to_string(minCount) +
            (maxCount > minCount ? " to " + std::to_string(maxCount) : std::string()) + " numbers, got " + j.dump();
    return false;
  }
  for (size_t i = 0; i < j.size(); ++i)
    if (!readFloat(j[i], out[i], error)) return false;
  return true;
}
}  // namespace

bool readVec2(const nlohmann::json& j, Vec2& out, std::string& error) {
  float v[2];
  if (j.is_number()) {
    if (!readFloat(j, v[0], error)) return false;
    out = {v[0], v[0]};
    return true;
  }
  if (!readArray(j, v, 2, 2, error)) return false;
  out = {v[0], v[1]};
  return true;
}

bool readVec3(const nlohmann::json& j, Vec3& out, std::string& error) {
  if (j.is_number()) {
    float s;
    if (!readFloat(j, s, error)) return false;
    out = {s, s, out.z};
    return true;
  }
  // Starts from the current z: with out.z = 5, [1, 2] gives (1, 2, 5) and [1, 2, 3] gives (1, 2,
  // 3).
  float v[3] = {0, 0, out.z};
  if (!readArray(j, v, 2, 3, error)) return false;
  out = {v[0], v[1], v[2]};
  return true;
}

bool readColor(const nlohmann::json& j, Color& out, std::string& error) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    // Checked before any conversion, because std::stoi throws on text without a digit, accepts a
    // sign and stops quietly at a stray letter.
    const bool shapeOk = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                         s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!shapeOk) {
      error = "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"";
      return false;
    }
    // Two hex digits give 0 to 255, scaled to 0..1: "#FF8000" becomes 1, 128/255 (about 0.502) and
    // 0, with alpha 1 because there is no fourth pair.
    auto channel = [&](size_t at) { return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; };
    out = {channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f};
    return true;
  }
  float v[4] = {1, 1, 1, 1};
  if (!readArray(j, v, 3, 4, error)) {
    // Replaces readArray's message, which would not mention the string form.
    error = "expected a colour \"#RRGGBB(AA)\" or [r, g, b(, a)] in 0..1, got " + j.dump();
    return false;
  }
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

float tidy(float v) {
  // 0.12346 becomes 1234.6, then 1235, then 0.1235. A tiny negative such as -0.00001 rounds to -0,
  // which compares equal to 0 and is replaced below.
  const float r = std::round(v * 10000.0f) / 10000.0f;
  return r == 0 ? 0.0f : r;  // no "-0"
}

nlohmann::json writeVec2(Vec2 v) { return nlohmann::json::array({tidy(v.x), tidy(v.y)}); }
nlohmann::json writeVec3(Vec3 v) { return nlohmann::json::array({tidy(v.x), tidy(v.y), tidy(v.z)}); }
nlohmann::json writeColor(Color c) { return nlohmann::json::array({tidy(c.r), tidy(c.g), tidy(c.b), tidy(c.a)}); }

bool optionalBool(const nlohmann::json& j, const char* key, bool& out, std::string& error) {
  return readMember(j, key, out, error, [](const nlohmann::json& v, bool& o, std::string& e) {
    if (!v.is_boolean()) {
      e = "expected true or false, got " + v.dump();
      return false;
    }
    o = v.get<bool>();
    return true;
  });
}

bool optionalString(const nlohmann::json& j, const char* key, std::string& out, std::string& error) {
  return readMember(j, key, out, error, [](const nlohmann::json& v, std::string& o, std::string& e) {
    if (!v.is_string()) {
      e = "expected a string, got " + v.dump();
      return false;
    }
    o = v.get<std::string>();
    return true;
  });
}

bool optionalFloat(const nlohmann::json& j, const char* key, float& out, std::string& error) {
  return readMember(j, key, out, error, readFloat);
}

bool optionalInt(const nlohmann::json& j, const char* key, int& out, std::string& error) {
  return readMember(j, key, out, error, [](const nlohmann::json& v, int& o, std::string& e) {
    // Tests the stored kind, not the value: 3 passes, 3.0 does not.
    if (!v.is_number_integer()) {
      e = "expected a whole number, got " + v.dump();
      return false;
    }
    const auto x = v.get<long long>();
    // Compared as long long, before the cast narrows it; both limits fit a 32-bit int.
    if (x < -1000000000LL || x > 1000000000LL) {
      e = "number out of range";
      return false;
    }
    o = static_cast<int>(x);
    return true;
  });
}

}  // namespace engine::jsonfields
