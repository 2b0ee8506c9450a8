// Number and level-range arguments of the developer tools (sim, soak), parsed one way.
#pragma once

#include <string>

namespace tools {

/// The whole of `s` as a decimal integer; false for anything else.
inline bool toInt(const std::string& s, long long& out) {
  try {
    size_t used = 0;
    out = std::stoll(s, &used);
    return used == s.size();
  } catch (...) {
    return false;
  }
}

/// "A-B" with 1 <= A <= B.
inline bool parseLevelRange(const std::string& range, long long& from, long long& to) {
  const size_t dash = range.find('-');
  return dash != std::string::npos && toInt(range.substr(0, dash), from) && toInt(range.substr(dash + 1), to) &&
         from >= 1 && to >= from;
}

}  // namespace tools
