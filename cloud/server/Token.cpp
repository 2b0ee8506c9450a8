// HMAC-SHA256 tokens with a constant-time signature check.
#include "cloud/server/Token.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace tarnvale::cloud {
namespace {

// A character's position is its 6-bit value. unb64url works the same order out from character
// ranges, so the two must change together.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Bytes enter acc at the low end and leave six bits at a time from the top; older bits shifted out
// of acc are already written. No "=" padding is added. For example, the single byte 0xff gives 63
// and then the left-over 11 filled up to 110000 (48), so "_w".
std::string b64url(const std::string& in) {
  std::string out;
  std::uint32_t acc = 0;
  int bits = 0;
  for (unsigned char c : in) {
    acc = (acc << 8) | c;
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out += kAlphabet[(acc >> bits) & 0x3f];
    }
  }
  if (bits > 0) out += kAlphabet[(acc << (6 - bits)) & 0x3f];
  return out;
}

// Returns nothing on a character outside the alphabet, "=" included. Fewer than eight bits left at
// the end make no byte: "_w" carries 12 bits, giving 0xff and four fill bits.
std::optional<std::string> unb64url(const std::string& in) {
  std::string out;
  std::uint32_t acc = 0;
  int bits = 0;
  for (char c : in) {
    int v;
    if (c >= 'A' && c <= 'Z') v = c - 'A';
    else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
    else if (c >= '0' && c <= '9') v = c - '0' + 52;
    else if (c == '-') v = 62;
    else if (c == '_') v = 63;
    else return std::nullopt;
    acc = (acc << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((acc >> bits) & 0xff);
    }
  }
  return out;
}

// The result is the raw 32-byte MAC, which may hold zero bytes, hence the explicit length.
std::string hmac(const std::string& secret, const std::string& data) {
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (!HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
            reinterpret_cast<const unsigned char*>(data.data()), data.size(), mac, &len)) {
    throw std::runtime_error("HMAC failed");
  }
  return std::string(reinterpret_cast<const char*>(mac), len);
}

std::string hex(const unsigned char* p, std::size_t n) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    out += digits[p[i] >> 4];
    out += digits[p[i] & 15];
  }
  return out;
}

}  // namespace

// The MAC covers the encoded payload, not the JSON, so checkToken can verify the text as received
// before decoding it. The alphabet has no ".", so the first one ends the payload.
std::string signToken(const std::string& secret, const TokenClaims& claims) {
  const std::string payload = b64url(nlohmann::json{{"uid", claims.uid}, {"exp", claims.expires}}.dump());
  return payload + "." + b64url(hmac(secret, payload));
}

std::optional<TokenClaims> checkToken(const std::string& secret, const std::string& token, std::int64_t now,
                                      std::string* why) {
  const auto dot = token.find('.');
  if (dot == std::string::npos || token.size() > 1024) {
    if (why) *why = "malformed";
    return std::nullopt;
  }
  const std::string payload = token.substr(0, dot);
  const auto sig = unb64url(token.substr(dot + 1));
  const std::string want = hmac(secret, payload);
  // The sizes must match first, because CRYPTO_memcmp reads want.size() bytes from both sides.
  if (!sig || sig->size() != want.size() || CRYPTO_memcmp(sig->data(), want.data(), want.size()) != 0) {
    if (why) *why = "bad signature";
    return std::nullopt;
  }
  const auto text = unb64url(payload);
  // With exceptions off, bad JSON parses to a discarded value, which fails is_object() below and
  // ends as "malformed".
  const auto j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  if (!j.is_object() || !j.contains("uid") || !j["uid"].is_string() || !j.contains("exp") ||
      !j["exp"].is_number_integer()) {
    if (why) *why = "malformed";
    return std::nullopt;
  }
  TokenClaims c{j["uid"].get<std::string>(), j["exp"].get<std::int64_t>()};
  // The expiry second itself is already too late: exp 1000 passes at 999 and fails at 1000.
  if (c.expires <= now) {
    if (why) *why = "expired";
    return std::nullopt;
  }
  return c;
}

// Twelve digest bytes become 24 hex digits, so an id has 25 characters. Changing the prefix or the
// length would give existing names new ids.
std::string localUid(const std::string& name) {
  const std::string input = "local:" + name;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(input.data(), input.size(), digest, &len, EVP_sha256(), nullptr);
  return "u" + hex(digest, 12);
}

std::string randomSecret() {
  unsigned char bytes[32];
  // Throws rather than return a secret made from unfilled bytes; success gives 64 hex digits.
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes");
  return hex(bytes, sizeof bytes);
}

}  // namespace tarnvale::cloud
