// Finds the game's typefaces on this system through fontconfig: the rounded display face
// for headings, counters and buttons, and a plain sans for running text. Nothing here
// knows a file path; a missing face falls back to the system's own match, said once.
// fontconfig is loaded by the first lookup where the system can (see TextLibrary).
// Depends on fontconfig and the text drawer it warms up.
#pragma once

#include <string>

namespace frontend {

struct FontChoice {
  std::string file;       ///< empty: fontconfig found nothing at all
  std::string family;     ///< the family of that file
  bool wanted = false;    ///< the file is of the family asked for
  bool noFinder = false;  ///< fontconfig itself is missing (said once as it failed to load)
};

/// The face for bold text: the game's display face, Comfortaa Bold (fonts-comfortaa).
inline constexpr const char* kDisplayFamily = "Comfortaa";
/// The face for running text: the system's sans-serif.
inline constexpr const char* kBodyFamily = "sans-serif";

/// The best file fontconfig has for `family` at `bold` weight. With `family` a generic name
/// ("sans-serif") any match counts as wanted.
FontChoice findFont(const std::string& family, bool bold);

/// Starts looking up the game's faces (display bold, body bold and regular) on another thread,
/// so that fontconfig's start (milliseconds of reading its configuration and caches) does not
/// hold up the first frame with words; findFont takes the answers over. Only the first call
/// starts anything.
void findFontsAhead();

/// Lets fontconfig free what it has loaded; call once no more lookups come.
void closeFontLookup();

}  // namespace frontend
