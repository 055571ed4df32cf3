/*
 * Serves small components from per-size free lists, then from the current block, and sends larger
 * or zero sizes to the global heap. Blocks return to the system only when the static pool is
 * destroyed.
 */
#include "platform/core/component_pool.h"

#include <cstdlib>
#include <new>
#include <vector>

namespace component_pool {
namespace {
constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargest = 512;  // larger components come from the heap
constexpr std::size_t kBlock = 64 * 1024;

// The link lies in the released slot itself, so free slots need no extra memory.
struct FreeNode {
  FreeNode* next;
};

struct SizeClass {
  FreeNode* free = nullptr;
  char* cursor = nullptr;
  char* end = nullptr;
};

struct Pool {
  SizeClass classes[kLargest / kGrain];
  std::vector<void*> blocks;
  ~Pool() {
    for (void* b : blocks) std::free(b);
  }
};

Pool& pool() {
  static Pool p;
  return p;
}

// Rounds up to a zero-based class: 16 bytes gives 0, 17 gives 1, and 512 gives 31, the last.
std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }
}  // namespace

void* Allocate(std::size_t size) {
  if (size == 0 || size > kLargest) return ::operator new(size);
  SizeClass& c = pool().classes[ClassOf(size)];
  if (c.free) {
    FreeNode* n = c.free;
    c.free = n->next;
    return n;
  }
  const std::size_t slot = (ClassOf(size) + 1) * kGrain;
  // Measured as a distance: a class with no block yet has null pointers, and null + slot is undefined.
  if (static_cast<std::size_t>(c.end - c.cursor) < slot) {
    // Whatever is left of the old block is abandoned: 48-byte slots fit 1365 times and leave 16
    // bytes.
    void* block = std::aligned_alloc(alignof(std::max_align_t), kBlock);
    if (!block) throw std::bad_alloc();
    pool().blocks.push_back(block);
    c.cursor = static_cast<char*>(block);
    c.end = c.cursor + kBlock;
  }
  void* p = c.cursor;
  c.cursor += slot;
  return p;
}

void Release(void* p, std::size_t size) {
  if (!p) return;
  if (size == 0 || size > kLargest) {
    ::operator delete(p);
    return;
  }
  // size must equal the allocated one, or the slot joins the wrong class's list.
  SizeClass& c = pool().classes[ClassOf(size)];
  auto* n = static_cast<FreeNode*>(p);
  n->next = c.free;
  c.free = n;
}
}  // namespace component_pool
