#include "frontends/sdl/FontLookup.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <future>
#include <map>
#include <mutex>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/RuntimeLibrary.h"
#include "frontends/sdl/TextLibrary.h"

namespace frontend {
namespace {

struct Fontconfig {
  decltype(&FcInit) init = nullptr;
  decltype(&FcFini) fini = nullptr;
  decltype(&FcPatternCreate) patternCreate = nullptr;
  decltype(&FcPatternAddString) addString = nullptr;
  decltype(&FcPatternAddInteger) addInteger = nullptr;
  decltype(&FcPatternAddBool) addBool = nullptr;
  decltype(&FcConfigSubstitute) configSubstitute = nullptr;
  decltype(&FcDefaultSubstitute) defaultSubstitute = nullptr;
  decltype(&FcFontMatch) fontMatch = nullptr;
  decltype(&FcPatternGetString) getString = nullptr;
  decltype(&FcPatternDestroy) patternDestroy = nullptr;
};

#if defined(TARNVALE_TEXT_AT_RUN_TIME)
// Loaded by the first lookup (on the lookup thread, after the first frame) and kept to the
// end; without it no face is found and the game draws no words, as on a system without fonts.
const Fontconfig* fontconfig() {
  static const Fontconfig* loaded = []() -> const Fontconfig* {
    static engine::RuntimeLibrary lib("the font finder fontconfig", {"libfontconfig.so.1", "libfontconfig.so"});
    static Fontconfig fc;
    lib.bind(fc.init, "FcInit");
    lib.bind(fc.fini, "FcFini");
    lib.bind(fc.patternCreate, "FcPatternCreate");
    lib.bind(fc.addString, "FcPatternAddString");
    lib.bind(fc.addInteger, "FcPatternAddInteger");
    lib.bind(fc.addBool, "FcPatternAddBool");
    lib.bind(fc.configSubstitute, "FcConfigSubstitute");
    lib.bind(fc.defaultSubstitute, "FcDefaultSubstitute");
    lib.bind(fc.fontMatch, "FcFontMatch");
    lib.bind(fc.getString, "FcPatternGetString");
    lib.bind(fc.patternDestroy, "FcPatternDestroy");
    if (!lib.ok()) {
      engine::logError(lib.why() + "; text is off");
      return nullptr;
    }
    return &fc;
  }();
  return loaded;
}
#else
const Fontconfig* fontconfig() {
  static const Fontconfig fc{&FcInit,
                             &FcFini,
                             &FcPatternCreate,
                             &FcPatternAddString,
                             &FcPatternAddInteger,
                             &FcPatternAddBool,
                             &FcConfigSubstitute,
                             &FcDefaultSubstitute,
                             &FcFontMatch,
                             &FcPatternGetString,
                             &FcPatternDestroy};
  return &fc;
}
#endif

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
    // The text drawer too, so the first words on the main thread only open their face.
    typeset::load();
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
  const Fontconfig* fc = fontconfig();
  if (!fc || !fc->init()) return choice;
  FcPattern* pattern = fc->patternCreate();
  if (!pattern) return choice;
  fc->addString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  fc->addInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  fc->addInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  // Only faces SDL_ttf can open: outline fonts.
  fc->addBool(pattern, FC_SCALABLE, FcTrue);
  fc->configSubstitute(nullptr, pattern, FcMatchPattern);
  fc->defaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = fc->fontMatch(nullptr, pattern, &result);
  if (match) {
    FcChar8* file = nullptr;
    FcChar8* found = nullptr;
    if (fc->getString(match, FC_FILE, 0, &file) == FcResultMatch && file)
      choice.file = reinterpret_cast<const char*>(file);
    if (fc->getString(match, FC_FAMILY, 0, &found) == FcResultMatch && found)
      choice.family = reinterpret_cast<const char*>(found);
    choice.wanted = !choice.file.empty() && (generic(family) || lower(choice.family) == lower(family));
    fc->patternDestroy(match);
  }
  fc->patternDestroy(pattern);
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
  // Opened means a lookup ran, so fontconfig was loaded (or found missing) already.
  if (const Fontconfig* fc = fontconfig()) fc->fini();
}

}  // namespace frontend
