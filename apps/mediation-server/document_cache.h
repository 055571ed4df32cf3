// The fetch documents the server answers with, in memory: one immutable entry per app (document,
// strong ETag, store version), looked up under a shared lock and replaced whole on a push. The
// store is the durable copy; this is filled from it at start and kept current by pushes (and, with
// a shared store, by the store's change watch).
#pragma once

#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <utility>

namespace mediation {

struct CachedDocument {
  std::string body;     // the fetch document (JSON)
  std::string etag;     // strong: "\"" + 32 hex digits of the body's SHA-256 + "\""
  std::string version;  // the store's version of the row, "" where it keeps none
};

class DocumentCache {
 public:
  std::shared_ptr<const CachedDocument> Find(const std::string& bundleId, const std::string& platform) const;
  void Install(const std::string& bundleId, const std::string& platform, std::string body, std::string version);
  // The version served for an app, "" when none.
  std::string VersionOf(const std::string& bundleId, const std::string& platform) const;
  size_t size() const;

  // The strong entity tag of a document.
  static std::string ETagOf(const std::string& body);
  // Whether an If-None-Match value (a list of entity tags, or "*") matches the tag, by the weak
  // comparison RFC 9110 asks of If-None-Match.
  static bool NoneMatchHits(const std::string& ifNoneMatch, const std::string& etag);

 private:
  using Key = std::pair<std::string, std::string>;
  using KeyView = std::pair<std::string_view, std::string_view>;
  struct Less {  // compares keys and key views alike, so that a lookup copies no text
    using is_transparent = void;
    static KeyView View(const Key& k) { return {k.first, k.second}; }
    static KeyView View(const KeyView& k) { return k; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return View(a) < View(b);
    }
  };
  mutable std::shared_mutex mutex_;
  std::map<Key, std::shared_ptr<const CachedDocument>, Less> entries_;
};

}  // namespace mediation
