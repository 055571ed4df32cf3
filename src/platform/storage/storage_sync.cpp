#include "platform/storage/storage_sync.h"

// The disk is the durable copy.
void StorageSync::Written() {}
