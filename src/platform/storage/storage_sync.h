// Where the data folder outlives the program. On a desktop the disk already holds every durable
// write. In the browser the folder lives in the page's memory, mirrored into IndexedDB: each durable
// write (an atomic file replace, a committed preference change) asks for a copy there, and the page
// makes one when it is hidden or closed.
#pragma once

namespace StorageSync {
// A durable write just completed in the data folder. In the browser: a copy to IndexedDB starts (one
// at a time; writes during it are taken by one more copy after it). Elsewhere nothing.
void Written();
}  // namespace StorageSync
