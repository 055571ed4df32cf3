// The console's secrets: random tokens for sessions and CSRF, digests for storing them, the
// console password's salted hash, and comparisons that take the same time whatever the inputs.
#pragma once

#include <string>
#include <string_view>

namespace mediation {

// `bytes` random bytes from the operating system's generator, as lower-case hex.
std::string RandomToken(size_t bytes = 32);
// SHA-256 of a text, as lower-case hex.
std::string Sha256Hex(std::string_view text);
// Whether two secrets are equal, in time independent of where they differ and of their lengths
// (their digests are compared).
bool SecretsEqual(std::string_view a, std::string_view b);

// A password's hash as kept in the settings: "pbkdf2-sha256$ITERATIONS$SALT$HASH" (salt and hash
// in hex). Throws std::runtime_error when no random salt can be had.
std::string HashPassword(std::string_view password, int iterations = 600000);
// Whether a text has the form HashPassword writes.
bool IsPasswordHash(std::string_view text);
// Whether a password matches a hash of that form (false for a malformed hash).
bool PasswordMatches(std::string_view password, std::string_view hash);

}  // namespace mediation
