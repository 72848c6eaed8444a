// Hooks that let tests reach the kernel's failure paths and look inside its memory manager.
#pragma once
#include "win16_base.h"

#include <cstddef>
#include <string>

namespace platform::testing {

// Failure plans for global memory: the next `skip` calls succeed, the `count` after them fail,
// then calls succeed again. skip = -1 turns the plan off. Only calls with a valid handle (and,
// for GlobalReAlloc, a real resize rather than GMEM_MODIFY) are counted. A failing GlobalAlloc
// returns 0; a failing GlobalReAlloc returns 0 and leaves the block as it was; a failing
// GlobalLock returns nullptr and takes no lock.
void FailGlobalAllocations(int skip, int count);  // GlobalAlloc and GlobalReAlloc, one count
void FailGlobalAlloc(int skip, int count);        // GlobalAlloc only
void FailGlobalReAlloc(int skip, int count);      // GlobalReAlloc only
void FailGlobalLocks(int skip, int count);        // GlobalLock only
void StopMemoryFailures();                        // every plan off

// Blocks that are allocated and not yet freed or discarded.
size_t LiveGlobalBlocks();
// The lock count of a block; -1 for a bad handle.
int GlobalLockCount(HGLOBAL mem);

}  // namespace platform::testing

namespace platform::testing {

// Printing: the job's NEWFRAME for page `page` (from 1) waits for input, calling the abort
// procedure after each message, until the procedure stops the job or ResumePrinting is called;
// so a test can act while a job is half-way. 0 turns it off.
void PausePrintingAtPage(int page);
void ResumePrinting();
// A job on FILE: prints into this host file without asking for a name (benchmarks); empty asks.
void PrintToFileWithoutAsking(const std::string& host_path);

}  // namespace platform::testing

namespace platform::testing {

// Fonts: the work done for them so far in this process, so that a test can tell what a call cost.
struct FontWork {
  long files_opened = 0;     // font files opened by FreeType
  long glyphs_rendered = 0;  // glyph bitmaps made
};
FontWork FontWorkSoFar();

}  // namespace platform::testing
