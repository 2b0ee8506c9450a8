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

// Every fontconfig call the lookup makes, listed once: the table's fields, and the names they
// are found by where the library is opened at run time.
#define TARNVALE_FC_CALLS(X)                \
  X(init, FcInit)                           \
  X(fini, FcFini)                           \
  X(patternCreate, FcPatternCreate)         \
  X(addString, FcPatternAddString)          \
  X(addInteger, FcPatternAddInteger)        \
  X(addBool, FcPatternAddBool)              \
  X(configSubstitute, FcConfigSubstitute)   \
  X(defaultSubstitute, FcDefaultSubstitute) \
  X(fontMatch, FcFontMatch)                 \
  X(getString, FcPatternGetString)          \
  X(patternDestroy, FcPatternDestroy)

struct Fontconfig {
#define TARNVALE_FIELD(field, fn) decltype(&fn) field = nullptr;
  TARNVALE_FC_CALLS(TARNVALE_FIELD)
#undef TARNVALE_FIELD
};

// Loaded by the first lookup (on the lookup thread, after the first frame) and kept to the
// end; without it no face is found and the game draws no words, as on a system without fonts.
const Fontconfig* fontconfig() {
  static const Fontconfig* loaded = []() -> const Fontconfig* {
    static Fontconfig fc;
#if defined(TARNVALE_TEXT_AT_RUN_TIME)
    static engine::RuntimeLibrary lib("the font finder fontconfig", {"libfontconfig.so.1", "libfontconfig.so"});
#define TARNVALE_BIND(field, fn) lib.bind(fc.field, #fn);
    TARNVALE_FC_CALLS(TARNVALE_BIND)
#undef TARNVALE_BIND
    if (!lib.ok()) {
      engine::logError(lib.why() + "; text is off");
      return nullptr;
    }
#else
#define TARNVALE_BIND(field, fn) fc.field = &fn;
    TARNVALE_FC_CALLS(TARNVALE_BIND)
#undef TARNVALE_BIND
#endif
    return &fc;
  }();
  return loaded;
}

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
  choice.noFinder = fc == nullptr;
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
