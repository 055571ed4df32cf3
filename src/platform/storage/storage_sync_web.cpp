#include <emscripten/emscripten.h>

#include "platform/storage/storage_sync.h"

// The page's script owns the IndexedDB mirror (web/pre.js): it coalesces the copies and says once
// when the browser refuses storage.
EM_JS(void, mg_storage_written, (), {
  if (Module.mgStorageWritten) Module.mgStorageWritten();
});

void StorageSync::Written() { mg_storage_written(); }
