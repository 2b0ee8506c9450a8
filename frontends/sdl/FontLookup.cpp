#include "frontends/sdl/FontLookup.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <future>
#include <map>
#include <mutex>
#include <utility>

namespace frontend {
namespace {

bool opened = false;

using Key = std::pair<std::string, bool>;
using Found = std::map<Key, FontChoice>;
// The lookups made ahead (see findFontsAhead), taken over by the first findFont.
std::mutex aheadMutex;
std::future<Found> ahead;
Found aheadFound;

FontChoice match(const std::string& family, bool bold);

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool generic(const std::string& family) {
  const std::string f = lower(family);
  return f == "sans-serif" || f == "serif" || f == "monospace" || f == "sans";
}

}  // namespace

void findFontsAhead() {
  std::lock_guard lock(aheadMutex);
  if (ahead.valid() || opened) return;
  opened = true;
  ahead = std::async(std::launch::async, [] {
    Found found;
    for (const Key& key : {Key{kDisplayFamily, true}, Key{kBodyFamily, true}, Key{kBodyFamily, false}})
      found[key] = match(key.first, key.second);
    return found;
  });
}

FontChoice findFont(const std::string& family, bool bold) {
  {
    std::lock_guard lock(aheadMutex);
    if (ahead.valid()) aheadFound = ahead.get();
    if (const auto it = aheadFound.find({family, bold}); it != aheadFound.end()) return it->second;
    opened = true;
  }
  return match(family, bold);
}

namespace {

FontChoice match(const std::string& family, bool bold) {
  FontChoice choice;
  if (!FcInit()) return choice;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return choice;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  // Only faces SDL_ttf can open: outline fonts.
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  if (match) {
    FcChar8* file = nullptr;
    FcChar8* found = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
      choice.file = reinterpret_cast<const char*>(file);
    if (FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch && found)
      choice.family = reinterpret_cast<const char*>(found);
    choice.wanted = !choice.file.empty() && (generic(family) || lower(choice.family) == lower(family));
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return choice;
}

}  // namespace

void closeFontLookup() {
  std::lock_guard lock(aheadMutex);
  if (ahead.valid()) ahead.wait();
  ahead = {};
  aheadFound.clear();
  if (!opened) return;
  opened = false;
  FcFini();
}

}  // namespace frontend
