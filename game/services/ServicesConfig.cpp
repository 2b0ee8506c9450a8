/*
 * Turns one JSON asset into two separate results, the ad settings with their attribution tokens
 * and the cloud settings, each loader parsing the text for itself. Entries are checked one at a
 * time: a fault in an essential one ends the load with nullopt or usable set to false, while a
 * lesser one is warned about and left empty or at its default. Warnings name the key and the
 * expected form, not the value found.
 */
#include "game/services/ServicesConfig.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace tarnvale {
namespace {

using nlohmann::json;

// The order must match AdAttributionEvent, whose value is the index here and in attributionTokens:
// RewardedVideoOpened is 4 and gives "rewarded_video_opened".
constexpr std::array<const char*, kAdAttributionEventCount> kEventNames = {
    "banner_requested",     "banner_clicked",        "interstitial_shown",
    "interstitial_clicked", "rewarded_video_opened", "rewarded_video_clicked"};

void warn(const std::string& what) { engine::logWarn(std::string("services config: ") + what); }

// Tests the half-open range from `from` up to but not including `to`. An empty range passes, so
// callers check the length themselves. The cast matters because the character tests are undefined
// for negative char values.
bool allOf(const std::string& s, size_t from, size_t to, int (*pred)(int)) {
  for (size_t i = from; i < to; ++i)
    if (!pred(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

bool isAppKey(const std::string& s) { return s.size() == 8 && allOf(s, 0, 8, isxdigit); }
bool isToken(const std::string& s) { return s.size() == 6 && allOf(s, 0, 6, isalnum); }

/// The string at `key` of `obj`, or empty (with a warning naming the key, never the value).
std::string stringAt(const json& obj, const char* key, const std::string& where) {
  const auto it = obj.find(key);
  if (it == obj.end()) {
    warn(where + key + " is missing");
    return {};
  }
  if (!it->is_string()) {
    warn(where + key + " is not text");
    return {};
  }
  // Text that is present but empty comes back without a warning, so a caller that needs a value
  // must report that case itself.
  return it->get<std::string>();
}

// Starts from the defaults and overrides them key by key, so one bad setting does not disturb the
// others.
LocalAdSettings readLocal(const json& ads) {
  LocalAdSettings s;
  const auto it = ads.find("local");
  if (it == ads.end()) return s;
  if (!it->is_object()) {
    warn("ads.local is not an object; the local ads keep their defaults");
    return s;
  }
  const json& local = *it;
  if (const auto r = local.find("ready"); r != local.end()) {
    // A value that is not text becomes "" and ends in the same branch as a misspelt word.
    const std::string v = r->is_string() ? r->get<std::string>() : "";
    if (v == "always") s.ready = AdReadiness::Always;
    else if (v == "never") s.ready = AdReadiness::Never;
    else if (v == "random") s.ready = AdReadiness::Random;
    else {
      // A typo should not look like a working ad setup: no ad is ready until it is fixed.
      warn("ads.local.ready must be \"always\", \"never\" or \"random\"; no ad will be ready");
      s.ready = AdReadiness::Never;
    }
  }
  if (const auto c = local.find("readyChance"); c != local.end()) {
    // The type test must come first, since get throws on a value that is not a number. Both ends
    // are allowed: 0 and 1 are taken, 1.5 keeps the default.
    if (c->is_number() && c->get<double>() >= 0 && c->get<double>() <= 1) s.readyChance = c->get<float>();
    else warn("ads.local.readyChance must be a number from 0 to 1; using 0.5");
  }
  if (const auto v = local.find("videoSeconds"); v != local.end()) {
    // A number written as 5.0 is refused too, because the parser stores it as floating point.
    if (v->is_number_integer() && v->get<int>() >= 1 && v->get<int>() <= 60) s.videoSeconds = v->get<int>();
    else warn("ads.local.videoSeconds must be a whole number from 1 to 60; using 5");
  }
  return s;
}

}  // namespace

const char* attributionEventName(AdAttributionEvent event) { return kEventNames[static_cast<size_t>(event)]; }

bool isWellFormedAdUnit(const std::string& id) {
  constexpr size_t kPrefix = 11, kPublisher = 16;
  // The length test comes first and makes the fixed indexes valid. With 11 + 16 characters ahead
  // of it the slash is at index 27, digits fill 11 to 26 and 28 to 37, and the prefix may be any
  // visible characters except a slash.
  if (id.size() != 38 || id[kPrefix + kPublisher] != '/') return false;
  for (size_t i = 0; i < kPrefix; ++i)
    if (!isgraph(static_cast<unsigned char>(id[i])) || id[i] == '/') return false;
  return allOf(id, kPrefix, kPrefix + kPublisher, isdigit) && allOf(id, kPrefix + kPublisher + 1, id.size(), isdigit);
}

std::optional<ServicesConfig> loadServicesConfig(engine::Resources& resources) {
  if (!resources.hasText(kServicesConfigPath)) {
    warn(std::string("there is no \"") + kServicesConfigPath + "\" (assets/config/services.json); ads are unavailable");
    return std::nullopt;
  }
  // Parsed here rather than through Resources::json, whose error message quotes the text
  // near the fault: that text may be a key.
  const json parsed = json::parse(resources.text(kServicesConfigPath).value_or(""), nullptr, false);
  const json* doc = &parsed;
  // With exceptions off, the parser reports bad syntax as a discarded value. An asset that cannot
  // be read was replaced by empty text and ends here as well.
  if (doc->is_discarded() || !doc->is_object()) {
    warn(std::string("\"") + kServicesConfigPath + "\" is not a JSON object; ads are unavailable");
    return std::nullopt;
  }
  const auto adsIt = doc->find("ads");
  if (adsIt == doc->end() || !adsIt->is_object()) {
    warn("\"ads\" is missing; ads are unavailable");
    return std::nullopt;
  }
  const json& ads = *adsIt;
  ServicesConfig cfg;
  cfg.appKey = stringAt(ads, "appKey", "ads.");
  // The app key is the one value the ads cannot do without; faults found after this point still
  // return a config.
  if (!isAppKey(cfg.appKey)) {
    if (!cfg.appKey.empty()) warn("ads.appKey must be 8 hexadecimal digits; ads are unavailable");
    else warn("ads.appKey is empty; ads are unavailable");
    return std::nullopt;
  }
  cfg.rewardedAdUnit = stringAt(ads, "rewardedAdUnit", "ads.");
  // An empty unit passes without a second warning, and the config goes on without a rewarded unit.
  if (!cfg.rewardedAdUnit.empty() && !isWellFormedAdUnit(cfg.rewardedAdUnit)) {
    warn("ads.rewardedAdUnit is not a 38-character ad unit id; it is left out");
    cfg.rewardedAdUnit.clear();
  }
  cfg.local = readLocal(ads);

  const auto attr = doc->find("attribution");
  if (attr == doc->end() || !attr->is_object()) {
    warn("\"attribution\" is missing; no ad event is reported to attribution");
    return cfg;
  }
  for (size_t i = 0; i < kAdAttributionEventCount; ++i) {
    std::string token = stringAt(*attr, kEventNames[i], "attribution.");
    // Each token stands alone: a malformed one is cleared and the other events keep theirs.
    if (!token.empty() && !isToken(token)) {
      warn(std::string("attribution.") + kEventNames[i] + " must be 6 letters or digits; that event is not reported");
      token.clear();
    }
    cfg.attributionTokens[i] = std::move(token);
  }
  return cfg;
}

CloudSettings loadCloudSettings(engine::Resources& resources) {
  CloudSettings out;
  if (!resources.hasText(kServicesConfigPath)) return out;
  const json doc = json::parse(resources.text(kServicesConfigPath).value_or(""), nullptr, false);
  // A missing file, broken JSON and a missing entry all give the defaults with usable still true.
  // Only an entry that is present but wrong turns the cloud off.
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("cloud")) return out;
  const json& cloud = doc["cloud"];
  // Fields read before the fault keep their values: a good address followed by a bad provider
  // returns that address with usable false. Callers must therefore test usable before anything
  // else.
  const auto unusable = [&](const std::string& why) {
    warn(why + "; no cloud copy or sign-in this run");
    out.usable = false;
    return out;
  };
  if (!cloud.is_object()) return unusable("cloud is not an object");
  if (const auto a = cloud.find("address"); a != cloud.end()) {
    if (!a->is_string()) return unusable("cloud.address is not text");
    out.address = a->get<std::string>();
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. An empty address skips it, as it selects the embedded service.
    if (!out.address.empty() && out.address.rfind("http://", 0) != 0 && out.address.rfind("https://", 0) != 0)
      return unusable("cloud.address must start with http:// or https://");
  }
  if (const auto p = cloud.find("provider"); p != cloud.end()) {
    if (!p->is_string() || p->get<std::string>() != "local") return unusable("cloud.provider must be \"local\"");
  }
  for (auto [key, field] :
       {std::pair{"connectTimeoutMs", &out.connectTimeoutMs}, std::pair{"requestTimeoutMs", &out.requestTimeoutMs}}) {
    const auto t = cloud.find(key);
    if (t == cloud.end()) continue;
    // The range is tested on the 64-bit value before narrowing: 4294972296 would wrap to 5000 as a
    // 32-bit int and look valid. A bad timeout keeps its default and leaves the cloud usable.
    if (t->is_number_integer() && t->get<int64_t>() >= 100 && t->get<int64_t>() <= 60000) *field = t->get<int>();
    else warn(std::string("cloud.") + key + " must be a whole number of milliseconds from 100 to 60000; default kept");
  }
  return out;
}

}  // namespace tarnvale
