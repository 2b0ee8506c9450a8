// Sign-in tokens: base64url(payload) "." base64url(HMAC-SHA256(secret, payload)), the payload
// {"uid": ..., "exp": Unix seconds}. Depends on OpenSSL's libcrypto only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tarnvale::cloud {

struct TokenClaims {
  std::string uid;
  std::int64_t expires = 0;
};

std::string signToken(const std::string& secret, const TokenClaims& claims);

// The claims of a token signed with secret and not yet expired at now; otherwise nothing,
// with *why saying what was wrong ("expired", "bad signature", "malformed").
std::optional<TokenClaims> checkToken(const std::string& secret, const std::string& token, std::int64_t now,
                                      std::string* why);

// The account id of a name signed in with the local provider: the same name gives the same id
// on every device and every service instance.
std::string localUid(const std::string& name);

// A fresh random secret, hex (for a throw-away in-memory run).
std::string randomSecret();

}  // namespace tarnvale::cloud
