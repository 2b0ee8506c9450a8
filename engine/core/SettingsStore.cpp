/*
 * Keeps integer settings in a map that is filled once from a JSON object and written back whole.
 * The constructor alone reads the file; after it, reads and changes touch only the map, and
 * changes raise a dirty flag that flush() turns into one write. A failed load leaves the map
 * empty, so callers get the defaults they pass in.
 */
#include "engine/core/SettingsStore.h"

#include "engine/core/JsonDepth.h"

#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace engine {

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) {
  if (file_.empty()) return;
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return;
  const auto text = readFileText(file_);
  try {
    if (!text) throw std::runtime_error("cannot read");
    if (const size_t at = jsonTooDeepAt(*text); at != std::string::npos)
      throw std::runtime_error("nested deeper than " + std::to_string(kMaxJsonNesting) + " levels at byte " +
                               std::to_string(at));
    const auto json = nlohmann::json::parse(*text);
    if (!json.is_object()) throw std::runtime_error("not a JSON object");
    // Fills the map directly instead of through setInt(), so a freshly loaded store is not dirty
    // and flush() leaves its file alone.
    for (const auto& [key, value] : json.items()) {
      if (value.is_number_integer()) values_[key] = value.get<int>();
      else logWarn("settings: ignoring non-integer value of key \"" + key + "\" in " + file_.string());
    }
  } catch (const std::exception& e) {
    // A new name each time, so a second bad file never replaces the first one kept.
    std::filesystem::path aside = file_;
    aside += ".unreadable-" + std::to_string(std::time(nullptr));
    for (int n = 1; std::filesystem::exists(aside, ec); ++n) {
      aside = file_;
      aside += ".unreadable-" + std::to_string(std::time(nullptr)) + "-" + std::to_string(n);
    }
    // Frees the original name for the next flush(). The error_code overload reports a failure
    // without throwing out of this handler.
    std::filesystem::rename(file_, aside, ec);
    logWarn("settings: " + file_.string() + " is unreadable (" + e.what() + "); kept as " + aside.string() +
            ", using defaults");
    values_.clear();
  }
}

int SettingsStore::getInt(const std::string& key, int defaultValue) const {
  const auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void SettingsStore::setInt(const std::string& key, int value) {
  // A new key marks the store dirty whatever its value; storing the value a key already has does
  // not, so no write follows.
  auto [it, inserted] = values_.try_emplace(key, value);
  if (!inserted && it->second == value) return;
  it->second = value;
  dirty_ = true;
}

void SettingsStore::deleteKey(const std::string& key) {
  if (values_.erase(key) != 0) dirty_ = true;
}

void SettingsStore::flush() {
  if (!dirty_) return;
  // Cleared for an in-memory store too, which has nothing to write; a failed write sets it again
  // below.
  dirty_ = false;
  if (file_.empty()) return;
  nlohmann::json json = nlohmann::json::object();
  for (const auto& [key, value] : values_) json[key] = value;
  std::string error;
  if (!writeFileAtomic(file_, json.dump(2) + "\n", &error, {.sync = false})) {
    logWarn("settings: " + error + " (will retry on the next change)");
    dirty_ = true;
  }
}

}  // namespace engine
