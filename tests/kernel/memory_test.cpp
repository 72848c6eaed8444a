/*
 * Exercises the global memory calls through their handles: allocating, locking, resizing,
 * discarding, freeing and refusing bad handles. A test takes a handle from GlobalAlloc and turns
 * it into an address with Lock; a resize past 64K may make the address stale while the handle
 * stays the same. The platform::testing hooks make chosen calls fail and count live blocks and
 * locks. Blocks left at the end of a test go when the fixture resets the kernel.
 */
#include "kernel_fixture.h"
#include "win16_kernel.h"

#include <cstring>
#include <functional>
#include <vector>

namespace {

using MemoryTest = KernelTest;

unsigned char* Lock(HGLOBAL h) { return static_cast<unsigned char*>(GlobalLock(h)); }

TEST_F(MemoryTest, FreshBlocksAreZeroFilledWithOrWithoutZeroInit) {
  for (UINT flags : {UINT{GHND}, UINT{GMEM_MOVEABLE}, UINT{GMEM_FIXED}}) {
    // 65536 is the first size that no longer fits in 16 bits: cut to a WORD it would come back
    // from GlobalSize as 0.
    for (DWORD size : {DWORD{1}, DWORD{256}, DWORD{64000}, DWORD{65536}, DWORD{200000}}) {
      HGLOBAL h = GlobalAlloc(flags, size);
      ASSERT_NE(h, 0);
      EXPECT_EQ(GlobalSize(h), size);
      unsigned char* p = Lock(h);
      ASSERT_NE(p, nullptr);
      std::vector<unsigned char> zeros(size, 0);
      EXPECT_EQ(std::memcmp(p, zeros.data(), size), 0) << "flags " << flags << " size " << size;
      GlobalUnlock(h);
      EXPECT_EQ(GlobalFree(h), 0);
    }
  }
}

TEST_F(MemoryTest, LockedAddressSurvivesResizesWithin64KAndGrownSpaceKeepsItsBytes) {
  HGLOBAL h = GlobalAlloc(GHND, 256);
  unsigned char* p = Lock(h);
  ASSERT_NE(p, nullptr);
  std::memset(p, 'r', 256);
  for (DWORD size : {DWORD{512}, DWORD{64000}, DWORD{65536}, DWORD{1024}}) {
    // Each pass adds two locks that are not undone, so every resize here meets a locked block,
    // whether it grows or shrinks.
    p = Lock(h);  // keep the block locked as a record table would
    ASSERT_EQ(GlobalReAlloc(h, size, GMEM_MOVEABLE), h);
    EXPECT_EQ(Lock(h), p) << "size " << size;
    EXPECT_EQ(GlobalSize(h), size);
    EXPECT_EQ(p[0], 'r');
    EXPECT_EQ(p[255], 'r');
  }
  // Byte 600 lies outside the block at size 256 and inside it again at 1024, so the old 'x' shows
  // through. Byte 1500 lies in the part gained between 1024 and 2048, which GMEM_ZEROINIT has to
  // clear.
  p[600] = 'x';
  ASSERT_EQ(GlobalReAlloc(h, 256, GMEM_MOVEABLE), h);
  ASSERT_EQ(GlobalReAlloc(h, 1024, GMEM_MOVEABLE), h);
  EXPECT_EQ(p[600], 'x') << "space regained by a resize is not cleared";
  ASSERT_EQ(GlobalReAlloc(h, 2048, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
  EXPECT_EQ(p[1500], 0) << "unless asked";
  GlobalFree(h);
}

TEST_F(MemoryTest, BlockGrowingPast64KMayMoveButKeepsItsContents) {
  HGLOBAL h = GlobalAlloc(GHND, 65536);
  unsigned char* p = Lock(h);
  // As 7 is odd, 256 neighbouring bytes all differ (i = 37 gives 259, stored as 3), so a copy
  // shifted by a few bytes is noticed.
  for (int i = 0; i < 65536; ++i) p[i] = static_cast<unsigned char>(i * 7);
  GlobalUnlock(h);
  ASSERT_EQ(GlobalReAlloc(h, 300000, GMEM_MOVEABLE), h);
  p = Lock(h);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(GlobalSize(h), 300000u);
  for (int i = 0; i < 65536; ++i) ASSERT_EQ(p[i], static_cast<unsigned char>(i * 7)) << i;
  GlobalFree(h);
}

TEST_F(MemoryTest, InjectedFailuresHitExactlyTheNthCallAndLeaveTheBlockAsItWas) {
  HGLOBAL h = GlobalAlloc(GHND, 256);
  unsigned char* p = Lock(h);
  std::memset(p, 'k', 256);
  GlobalUnlock(h);

  // plan arms a failure and call makes one attempt. The arguments (2, 1) let two calls through and
  // then fail one, after which calls succeed again.
  struct Case {
    const char* what;
    std::function<void()> plan;
    std::function<bool()> call;  // true when the call succeeded
  };
  DWORD next_size = 256;
  const Case cases[] = {
      {"GlobalAlloc", [] { platform::testing::FailGlobalAlloc(2, 1); },
       [] {
         HGLOBAL n = GlobalAlloc(GHND, 16);
         if (n) GlobalFree(n);
         return n != 0;
       }},
      {"GlobalReAlloc", [] { platform::testing::FailGlobalReAlloc(2, 1); },
       [&] { return GlobalReAlloc(h, next_size += 256, GMEM_MOVEABLE) != 0; }},
      {"GlobalLock", [] { platform::testing::FailGlobalLocks(2, 1); },
       [&] {
         void* a = GlobalLock(h);
         if (a) GlobalUnlock(h);
         return a != nullptr;
       }},
      {"GlobalAlloc and GlobalReAlloc together", [] { platform::testing::FailGlobalAllocations(2, 1); },
       [&] { return GlobalReAlloc(h, next_size += 256, GMEM_MOVEABLE) != 0; }},
  };
  for (const Case& c : cases) {
    c.plan();
    std::vector<bool> results;
    for (int i = 0; i < 5; ++i) {
      DWORD size_before = GlobalSize(h);
      bool ok = c.call();
      results.push_back(ok);
      if (!ok) {
        EXPECT_EQ(GlobalSize(h), size_before) << c.what;
        EXPECT_EQ(platform::testing::GlobalLockCount(h), 0) << c.what;
        // A refused resize left the block at its old size, so the counter goes back too: after the
        // failure at 1024 it returns to 768, and the next attempt asks for 1024 again.
        next_size = size_before;
      }
    }
    EXPECT_EQ(results, (std::vector<bool>{true, true, false, true, true})) << c.what;
  }
  p = Lock(h);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(p[i], 'k');
  GlobalUnlock(h);

  platform::testing::FailGlobalAlloc(0, 1000);
  platform::testing::StopMemoryFailures();
  EXPECT_NE(GlobalAlloc(GHND, 16), 0);
}

TEST_F(MemoryTest, StaleAndBadHandlesAreRefused) {
  HGLOBAL h = GlobalAlloc(GHND, 64);
  ASSERT_EQ(GlobalFree(h), 0);
  HGLOBAL reused = GlobalAlloc(GHND, 64);  // takes the freed slot
  ASSERT_NE(reused, h);
  for (HGLOBAL bad : {h, HGLOBAL{0}, HGLOBAL{0xFFF0}}) {
    EXPECT_EQ(GlobalLock(bad), nullptr);
    EXPECT_EQ(GlobalSize(bad), 0u);
    EXPECT_EQ(GlobalReAlloc(bad, 128, GMEM_MOVEABLE), 0);
    EXPECT_EQ(GlobalUnlock(bad), FALSE);
    EXPECT_EQ(GlobalFlags(bad), 0u);
    if (bad) {
      EXPECT_EQ(GlobalFree(bad), bad);  // freeing 0 is a harmless no-op that returns 0
    }
  }
  // The refused calls on the stale handle did not reach the block that now occupies its slot.
  EXPECT_EQ(GlobalSize(reused), 64u);
}

TEST_F(MemoryTest, LockCountsFlagsAndDiscarding) {
  HGLOBAL h = GlobalAlloc(GHND, 100);
  GlobalLock(h);
  GlobalLock(h);
  EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 2u);
  EXPECT_TRUE(GlobalUnlock(h));   // still locked
  EXPECT_FALSE(GlobalUnlock(h));  // now unlocked
  EXPECT_FALSE(GlobalUnlock(h));

  // Made discardable, then discarded by a resize to nothing: the handle lives, the bytes go.
  ASSERT_EQ(GlobalReAlloc(h, 0, GMEM_MODIFY | GMEM_DISCARDABLE), h);
  // GMEM_MODIFY changes the attributes and ignores the size, so the 0 passed above does not empty
  // the block.
  EXPECT_EQ(GlobalFlags(h) & GMEM_DISCARDABLE, UINT{GMEM_DISCARDABLE});
  EXPECT_EQ(GlobalSize(h), 100u);
  ASSERT_EQ(GlobalReAlloc(h, 0, GMEM_MOVEABLE), h);
  EXPECT_EQ(GlobalFlags(h) & GMEM_DISCARDED, UINT{GMEM_DISCARDED});
  EXPECT_EQ(GlobalLock(h), nullptr);
  // A discarded block holds no live memory, yet its handle still takes a resize, which gives it 50
  // bytes again.
  EXPECT_EQ(platform::testing::LiveGlobalBlocks(), 0u);
  ASSERT_EQ(GlobalReAlloc(h, 50, GMEM_MOVEABLE), h);
  EXPECT_NE(GlobalLock(h), nullptr);

  EXPECT_EQ(GlobalDiscard(h), 0);
  EXPECT_EQ(GlobalLock(h), nullptr);
  EXPECT_NE(GlobalDiscard(h), 0);
}

TEST_F(MemoryTest, ResetFreesEveryBlock) {
  HGLOBAL a = GlobalAlloc(GHND, 10);
  GlobalAlloc(GHND, 20);
  GlobalLock(a);
  EXPECT_EQ(platform::testing::LiveGlobalBlocks(), 2u);
  kernel::Reset();
  EXPECT_EQ(platform::testing::LiveGlobalBlocks(), 0u);
  EXPECT_EQ(GlobalLock(a), nullptr);
}

#if defined(SONAFILE_ASAN)
TEST_F(MemoryTest, ReadingPastABlockIsCaught) {
  HGLOBAL h = GlobalAlloc(GHND, 256);
  // Index 256 is the first byte past the block, and volatile keeps the read from being optimised
  // away. EXPECT_DEATH runs it in a child process, so the abort does not end the test run.
  volatile unsigned char* p = Lock(h);
  EXPECT_DEATH(
      {
        volatile unsigned char c = p[256];
        (void)c;
      },
      "use-after-poison");
}
#endif

}  // namespace
