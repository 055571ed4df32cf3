// The one way a configuration reaches the store and the fetches, whether pushed, saved or restored
// in the console, or given at start: the checked push document is stored as the app's next version
// and served by this process from then on (other processes sharing the store learn of it through
// the store's watch).
#pragma once

#include <optional>

#include "app_store.h"
#include "document_cache.h"
#include "form_body.h"

namespace mediation {

class ConfigPublisher {
 public:
  ConfigPublisher(AppStore& store, DocumentCache& cache) : store_(store), cache_(cache) {}

  // `push` must have been taken (status 200). Throws RevisionConflict (see AppStore::Put) and
  // std::runtime_error when the store fails.
  PutResult Publish(const PushParse& push, const Authorship& by, std::optional<int64_t> basedOn = {});

 private:
  AppStore& store_;
  DocumentCache& cache_;
};

}  // namespace mediation
