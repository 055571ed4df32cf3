/*
 * Makes random tokens, SHA-256 digests and salted password hashes with OpenSSL, and checks
 * passwords against stored hashes. A stored hash is one text, scheme$iterations$salt$hash, with
 * the last two in hex. HashPassword writes it and Parse reads it back for both IsPasswordHash and
 * PasswordMatches. Because the salt and the iteration count travel in the text, changing the count
 * for new hashes leaves older ones checkable.
 */
#include "console_secrets.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace mediation {
namespace {

constexpr std::string_view kScheme = "pbkdf2-sha256";
constexpr size_t kHashBytes = 32;

std::string Hex(const unsigned char* data, size_t n) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    out += kHex[data[i] >> 4];
    out += kHex[data[i] & 15];
  }
  return out;
}

// Accepts the lowercase digits that Hex writes and refuses uppercase, empty or odd-length text.
// After a refusal, out may hold the bytes read so far.
bool Unhex(std::string_view hex, std::vector<unsigned char>& out) {
  if (hex.empty() || hex.size() % 2) return false;
  out.clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    int v = 0;
    for (size_t k = 0; k < 2; ++k) {
      const char c = hex[i + k];
      const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      if (d < 0) return false;
      // "7f" gives 7, then 7 * 16 + 15 = 127.
      v = v * 16 + d;
    }
    out.push_back(static_cast<unsigned char>(v));
  }
  return true;
}

std::vector<unsigned char> Pbkdf2(std::string_view password, const std::vector<unsigned char>& salt, int iterations) {
  std::vector<unsigned char> out(kHashBytes);
  PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(), static_cast<int>(salt.size()),
                    iterations, EVP_sha256(), static_cast<int>(out.size()), out.data());
  return out;
}

struct ParsedHash {
  int iterations = 0;
  std::vector<unsigned char> salt, hash;
};

bool Parse(std::string_view text, ParsedHash& out) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t at; (at = text.find('$', start)) != std::string_view::npos; start = at + 1)
    parts.push_back(text.substr(start, at - start));
  parts.push_back(text.substr(start));
  // At most seven digits keeps the count at 9999999 or below, which atoi can return without
  // overflow.
  if (parts.size() != 4 || parts[0] != kScheme || parts[1].empty() || parts[1].size() > 7) return false;
  for (char c : parts[1])
    if (c < '0' || c > '9') return false;
  out.iterations = std::atoi(std::string(parts[1]).c_str());
  // A count under 1000 is refused, so a text HashPassword made with fewer iterations would not be
  // recognised. The size check matters to PasswordMatches, which compares kHashBytes bytes of this
  // hash.
  return out.iterations >= 1000 && Unhex(parts[2], out.salt) && Unhex(parts[3], out.hash) &&
         out.hash.size() == kHashBytes;
}
}  // namespace

// The token has two characters per byte: 16 bytes give 32 hex digits. It throws when the generator
// fails, so no predictable token is handed out.
std::string RandomToken(size_t bytes) {
  std::vector<unsigned char> b(bytes);
  if (RAND_bytes(b.data(), static_cast<int>(b.size())) != 1) throw std::runtime_error("no random bytes to be had");
  return Hex(b.data(), b.size());
}

std::string Sha256Hex(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
  return Hex(digest, length);
}

bool SecretsEqual(std::string_view a, std::string_view b) {
  // Digesting first gives two texts of 64 characters whatever the input lengths, as CRYPTO_memcmp
  // needs equal sizes; its time does not tell where they differ.
  const std::string da = Sha256Hex(a), db = Sha256Hex(b);
  return CRYPTO_memcmp(da.data(), db.data(), da.size()) == 0;
}

std::string HashPassword(std::string_view password, int iterations) {
  // A new salt each call means the same password gives a different text each time, so check with
  // PasswordMatches, not by comparing texts.
  std::vector<unsigned char> salt(16);
  if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1)
    throw std::runtime_error("no random bytes to be had");
  const auto hash = Pbkdf2(password, salt, iterations);
  return std::string(kScheme) + "$" + std::to_string(iterations) + "$" + Hex(salt.data(), salt.size()) + "$" +
         Hex(hash.data(), hash.size());
}

bool IsPasswordHash(std::string_view text) {
  ParsedHash p;
  return Parse(text, p);
}

bool PasswordMatches(std::string_view password, std::string_view text) {
  ParsedHash p;
  if (!Parse(text, p)) return false;
  const auto hash = Pbkdf2(password, p.salt, p.iterations);
  return CRYPTO_memcmp(hash.data(), p.hash.data(), kHashBytes) == 0;
}

}  // namespace mediation
