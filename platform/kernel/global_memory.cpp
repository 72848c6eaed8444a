// Global memory. Every block of up to 64 KiB sits in a reservation of its own of 64 KiB, so it
// can grow and shrink in place and a locked address stays good across GlobalReAlloc, as a
// protected-mode segment did. Larger blocks are reserved to their size and may move when they grow.
#include "kernel/handle_table.h"
#include "kernel/kernel_state.h"
#include "platform_testing.h"
#include "win16_kernel.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#if defined(SONAFILE_ASAN)
#include <sanitizer/asan_interface.h>
#define SONAFILE_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define SONAFILE_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define SONAFILE_POISON(p, n) ((void)(p), (void)(n))
#define SONAFILE_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace kernel {
namespace {

constexpr size_t kSegment = 64 * 1024;
// The largest block the old global heap handed out in enhanced mode.
constexpr size_t kMaxBlock = 16 * 1024 * 1024;
// Bytes past a block's end hold this until the block grows over them, so code that counts on
// grown space being zero shows itself.
constexpr unsigned char kSlackFill = 0xA5;

size_t ReservationFor(size_t bytes) {
  if (bytes <= kSegment) return kSegment;
  return (bytes + 4095) & ~size_t{4095};
}

class Block {
 public:
  Block(UINT flags) : flags_(flags) {}
  ~Block() { Release(); }
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;

  // A fresh, zero-filled block; false when there is no memory.
  bool Allocate(size_t bytes) {
    size_t capacity = ReservationFor(bytes);
    auto* base = static_cast<unsigned char*>(std::malloc(capacity));
    if (!base) return false;
    std::memset(base, 0, bytes);
    std::memset(base + bytes, kSlackFill, capacity - bytes);
    Release();
    base_ = base;
    capacity_ = capacity;
    size_ = bytes;
    discarded_ = false;
    SONAFILE_POISON(base_ + size_, capacity_ - size_);
    return true;
  }

  // Changes the size keeping the contents; space added is not cleared unless asked. False (and
  // the block as it was) when a larger reservation cannot be had.
  bool Resize(size_t bytes, bool zero_added) {
    if (bytes <= capacity_) {
      if (bytes > size_) {
        SONAFILE_UNPOISON(base_ + size_, bytes - size_);
        if (zero_added) std::memset(base_ + size_, 0, bytes - size_);
      } else {
        SONAFILE_POISON(base_ + bytes, size_ - bytes);
      }
      size_ = bytes;
      return true;
    }
    size_t capacity = ReservationFor(bytes);
    auto* base = static_cast<unsigned char*>(std::malloc(capacity));
    if (!base) return false;
    std::memcpy(base, base_, size_);
    std::memset(base + size_, zero_added ? 0 : kSlackFill, bytes - size_);
    std::memset(base + bytes, kSlackFill, capacity - bytes);
    Release();
    base_ = base;
    capacity_ = capacity;
    size_ = bytes;
    SONAFILE_POISON(base_ + size_, capacity_ - size_);
    return true;
  }

  void Discard() {
    Release();
    discarded_ = true;
  }

  unsigned char* address() const { return base_; }
  size_t size() const { return size_; }
  bool discarded() const { return discarded_; }
  UINT flags() const { return flags_; }
  void set_flags(UINT flags) { flags_ = flags; }
  int locks = 0;

 private:
  void Release() {
    if (!base_) return;
    SONAFILE_UNPOISON(base_, capacity_);
    std::free(base_);
    base_ = nullptr;
    capacity_ = 0;
    size_ = 0;
  }

  unsigned char* base_ = nullptr;
  size_t capacity_ = 0;
  size_t size_ = 0;
  UINT flags_;
  bool discarded_ = false;
};

// The next `skip` calls pass, then `count` fail.
struct FailurePlan {
  int skip = -1;
  int count = 0;
  bool Fails() {
    if (skip < 0) return false;
    if (skip > 0) {
      --skip;
      return false;
    }
    if (count > 0) {
      --count;
      return true;
    }
    skip = -1;
    return false;
  }
};

struct Heap {
  HandleTable<Block> blocks{HandleKind::Memory};
  FailurePlan any_allocation, alloc, realloc, lock;
};

Heap& heap() {
  static Heap h;
  return h;
}

}  // namespace

void ResetMemory() {
  Heap& h = heap();
  h.blocks.clear();
  h.any_allocation = h.alloc = h.realloc = h.lock = FailurePlan{};
}

}  // namespace kernel

using kernel::Block;
using kernel::heap;

// Only the flags that mean something for a block's later life are kept.
static UINT KeptFlags(UINT flags) { return flags & (GMEM_MOVEABLE | GMEM_DISCARDABLE | GMEM_SHARE | GMEM_NODISCARD); }

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
  auto& h = heap();
  if (bytes > kernel::kMaxBlock) return 0;
  bool fail_any = h.any_allocation.Fails();
  bool fail_alloc = h.alloc.Fails();
  if (fail_any || fail_alloc) return 0;
  auto block = std::make_unique<Block>(KeptFlags(flags));
  if (!block->Allocate(bytes)) return 0;
  return h.blocks.add(std::move(block));
}

HGLOBAL GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags) {
  auto& h = heap();
  Block* block = h.blocks.get(mem);
  if (!block) return 0;
  if (flags & GMEM_MODIFY) {
    UINT kept = block->flags();
    if (flags & GMEM_MOVEABLE) kept |= GMEM_MOVEABLE;
    kept = (kept & ~UINT{GMEM_DISCARDABLE}) | (flags & GMEM_DISCARDABLE);
    block->set_flags(kept);
    return mem;
  }
  // A moveable block resized to nothing is discarded: its handle stays, its contents go.
  if (bytes == 0 && (flags & GMEM_MOVEABLE)) {
    if (block->locks > 0) return 0;
    block->Discard();
    return mem;
  }
  if (bytes > kernel::kMaxBlock) return 0;
  bool fail_any = h.any_allocation.Fails();
  bool fail_realloc = h.realloc.Fails();
  if (fail_any || fail_realloc) return 0;
  bool ok = block->discarded() ? block->Allocate(bytes) : block->Resize(bytes, (flags & GMEM_ZEROINIT) != 0);
  return ok ? mem : 0;
}

HGLOBAL GlobalFree(HGLOBAL mem) {
  auto& h = heap();
  // A locked block is freed all the same: a caller that stops early must not leak it.
  return h.blocks.remove(mem) ? 0 : mem;
}

HGLOBAL GlobalDiscard(HGLOBAL mem) { return GlobalFree(mem); }

void* GlobalLock(HGLOBAL mem) {
  auto& h = heap();
  Block* block = h.blocks.get(mem);
  if (!block || block->discarded()) return nullptr;
  if (h.lock.Fails()) return nullptr;
  if (block->locks < GMEM_LOCKCOUNT) ++block->locks;
  return block->address();
}

BOOL GlobalUnlock(HGLOBAL mem) {
  auto& h = heap();
  Block* block = h.blocks.get(mem);
  if (!block || block->locks == 0) return FALSE;
  --block->locks;
  return block->locks > 0;  // TRUE while it stays locked, as before
}

DWORD GlobalSize(HGLOBAL mem) {
  auto& h = heap();
  Block* block = h.blocks.get(mem);
  return block ? static_cast<DWORD>(block->size()) : 0;
}

UINT GlobalFlags(HGLOBAL mem) {
  auto& h = heap();
  Block* block = h.blocks.get(mem);
  if (!block) return 0;
  UINT flags = static_cast<UINT>(block->locks) & GMEM_LOCKCOUNT;
  if (block->flags() & GMEM_DISCARDABLE) flags |= GMEM_DISCARDABLE;
  if (block->discarded()) flags |= GMEM_DISCARDED;
  return flags;
}

namespace platform::testing {

void FailGlobalAllocations(int skip, int count) {
  auto& h = heap();
  h.any_allocation = {skip, count};
}
void FailGlobalAlloc(int skip, int count) {
  auto& h = heap();
  h.alloc = {skip, count};
}
void FailGlobalReAlloc(int skip, int count) {
  auto& h = heap();
  h.realloc = {skip, count};
}
void FailGlobalLocks(int skip, int count) {
  auto& h = heap();
  h.lock = {skip, count};
}
void StopMemoryFailures() {
  auto& h = heap();
  h.any_allocation = h.alloc = h.realloc = h.lock = kernel::FailurePlan{};
}

size_t LiveGlobalBlocks() {
  auto& h = heap();
  size_t n = 0;
  h.blocks.for_each([&](uint16_t, const Block& b) { n += b.discarded() ? 0 : 1; });
  return n;
}

int GlobalLockCount(HGLOBAL mem) {
  auto& h = heap();
  Block* block = h.blocks.get(mem);
  return block ? block->locks : -1;
}

}  // namespace platform::testing
