/*
 * Stores the document first and installs it in the cache only if that did not throw, even when
 * unchanged.
 */
#include "config_publisher.h"

namespace mediation {

PutResult ConfigPublisher::Publish(const PushParse& push, const Authorship& by, std::optional<int64_t> basedOn) {
  PutResult r = store_.Put(push.key.bundleId, push.key.platform, push.pushDocument, push.fetchDocument, by, basedOn);
  cache_.Install(push.key.bundleId, push.key.platform, push.fetchDocument, r.version);
  return r;
}

}  // namespace mediation
