/*
 * Holds the served documents in a map guarded by a shared mutex, with the tag to send and compare
 * for each. Install builds a complete entry and swaps it in; Find hands out shared ownership, so a
 * reader keeps its entry intact while a newer one replaces it.
 */
#include "document_cache.h"

#include <openssl/evp.h>

#include <mutex>

namespace mediation {

std::shared_ptr<const CachedDocument> DocumentCache::Find(const std::string& bundleId,
                                                          const std::string& platform) const {
  std::shared_lock lock(mutex_);
  const auto it = entries_.find(KeyView(bundleId, platform));
  return it == entries_.end() ? nullptr : it->second;
}

void DocumentCache::Install(const std::string& bundleId, const std::string& platform, std::string body,
                            std::string version) {
  auto entry = std::make_shared<CachedDocument>();
  // The tag must be taken before the body is moved away. Hashing also stays outside the exclusive
  // lock, so readers do not wait for it.
  entry->etag = ETagOf(body);
  entry->body = std::move(body);
  entry->version = std::move(version);
  std::unique_lock lock(mutex_);
  entries_[Key(bundleId, platform)] = std::move(entry);
}

std::string DocumentCache::VersionOf(const std::string& bundleId, const std::string& platform) const {
  const auto e = Find(bundleId, platform);
  return e ? e->version : std::string();
}

size_t DocumentCache::size() const {
  std::shared_lock lock(mutex_);
  return entries_.size();
}

std::string DocumentCache::ETagOf(const std::string& body) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(body.data(), body.size(), digest, &length, EVP_sha256(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string tag = "\"";
  // Half of the 32-byte digest is used, each byte as two digits: 0xa7 gives "a7".
  for (unsigned int i = 0; i < 16 && i < length; ++i) {
    tag += kHex[digest[i] >> 4];
    tag += kHex[digest[i] & 15];
  }
  tag += '"';
  return tag;
}

bool DocumentCache::NoneMatchHits(const std::string& v, const std::string& etag) {
  size_t i = 0;
  while (i < v.size()) {
    while (i < v.size() && (v[i] == ' ' || v[i] == '\t' || v[i] == ',')) ++i;
    if (i >= v.size()) break;
    if (v[i] == '*') return true;
    // Dropping the weak mark makes W/"ab" match a stored "ab".
    if (v.compare(i, 2, "W/") == 0) i += 2;
    if (i >= v.size() || v[i] != '"') return false;  // not an entity tag: no match
    // Searching for the closing quote, not a comma, keeps a tag that contains a comma whole.
    const size_t end = v.find('"', i + 1);
    if (end == std::string::npos) return false;
    if (v.compare(i, end + 1 - i, etag) == 0) return true;
    i = end + 1;
  }
  return false;
}

}  // namespace mediation
