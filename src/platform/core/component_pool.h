// Memory for components: one free list per 16-byte size class, carved from 64 KiB blocks. Components
// made one after another (a level's units, a board's fruits) sit side by side, so the frame's walks
// over them read memory in order instead of jumping around the heap. Main thread only, as all
// scene objects are; blocks are kept for reuse until the process ends.
#pragma once

#include <cstddef>

namespace component_pool {
void* Allocate(std::size_t size);
void Release(void* p, std::size_t size);
}  // namespace component_pool
