// A plain square-wave clip for sound tests: audible length is all they need from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace test {

inline std::vector<int16_t> tone(float seconds, int rate = 8000) {
  std::vector<int16_t> s(static_cast<size_t>(seconds * static_cast<float>(rate)));
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>((i % 16 < 8) ? 8000 : -8000);
  return s;
}

}  // namespace test
