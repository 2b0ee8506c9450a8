// Reading and writing the small value types of templates, clips and effects as JSON:
// numbers, [x, y(, z)] vectors, colours as "#RRGGBB(AA)" or [r, g, b(, a)]. Each reader
// fills `error` with what is wrong and returns false, leaving the output unchanged.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace engine::jsonfields {

bool readFloat(const nlohmann::json& j, float& out, std::string& error);
/// [x, y] or a single number for both.
bool readVec2(const nlohmann::json& j, Vec2& out, std::string& error);
/// [x, y] or [x, y, z]; a missing z keeps out.z. A single number sets x and y (a uniform
/// scale, as Node::setLocalScale(float)).
bool readVec3(const nlohmann::json& j, Vec3& out, std::string& error);
bool readColor(const nlohmann::json& j, Color& out, std::string& error);

/// Rounded to 4 decimals, so written templates and dumps stay readable and stable.
float tidy(float v);
nlohmann::json writeVec2(Vec2 v);
nlohmann::json writeVec3(Vec3 v);
nlohmann::json writeColor(Color c);

/// Optional member `key` of object `j` read with `read`; absent is fine. On error the
/// message is prefixed with the key.
template <class T, class Read>
bool readMember(const nlohmann::json& j, const char* key, T& out, std::string& error, Read read) {
  const auto it = j.find(key);
  if (it == j.end()) return true;
  if (read(*it, out, error)) return true;
  error = std::string("\"") + key + "\": " + error;
  return false;
}

bool optionalBool(const nlohmann::json& j, const char* key, bool& out, std::string& error);
bool optionalString(const nlohmann::json& j, const char* key, std::string& out, std::string& error);
bool optionalFloat(const nlohmann::json& j, const char* key, float& out, std::string& error);
bool optionalInt(const nlohmann::json& j, const char* key, int& out, std::string& error);

}  // namespace engine::jsonfields
