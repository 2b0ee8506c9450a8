// Hand-assembles save-file bytes record by record, for golden fixtures and foreign shapes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace test {

struct ByteBuilder {
  std::vector<uint8_t> bytes;

  ByteBuilder& u8(uint8_t b) {
    bytes.push_back(b);
    return *this;
  }
  ByteBuilder& u8s(std::initializer_list<uint8_t> list) {
    bytes.insert(bytes.end(), list);
    return *this;
  }
  ByteBuilder& le(uint64_t v, int n) {
    for (int i = 0; i < n; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
  ByteBuilder& i32(int32_t v) { return le(static_cast<uint32_t>(v), 4); }
  ByteBuilder& i64(int64_t v) { return le(static_cast<uint64_t>(v), 8); }
  /// Length-prefixed text (7-bit variable length, then the bytes).
  ByteBuilder& str(std::string_view s) {
    auto n = static_cast<uint32_t>(s.size());
    do {
      uint8_t b = n & 0x7F;
      n >>= 7;
      if (n) b |= 0x80;
      bytes.push_back(b);
    } while (n);
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  /// Stream header: kind 0, root id, header id -1, version 1.0.
  ByteBuilder& header(int32_t rootId = 1) { return u8(0).i32(rootId).i32(-1).i32(1).i32(0); }
  ByteBuilder& library(int32_t id, std::string_view name) { return u8(12).i32(id).str(name); }
  ByteBuilder& end() { return u8(11); }
  size_t size() const { return bytes.size(); }
};

}  // namespace test
