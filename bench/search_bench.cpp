// Find over a full database whose only match is the last record's last field, without regard to
// case and through all eight fields, beside a plain memmem over the same 256,000 bytes.
#include "full_collection.h"
#include "core/record_store.h"
#include "core/search.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr char kNeedle[] = "Zanzibar";

// A thousand records with every field filled, as a real collection has them.
struct FullStore {
  FullStore() {
    // Locking gives every record its address, so the count comes first.
    RecordCount = RECORD_LIMIT;
    ok = InitStore(static_cast<DWORD>(RECORD_LIMIT) * RECORD_SIZE) && LockStore();
    if (!ok) return;
    bench::FillRecords();
    char text[64];
    for (int i = 0; i < RECORD_LIMIT; i++) {
      MusicRecord* r = RecordTable[i];
      std::snprintf(text, sizeof text, "ARTIST %d", i);
      bench::SetField(r, FIELD_SORTNAME, text);
      bench::SetField(r, FIELD_KEYWORDS, i == RECORD_LIMIT - 1 ? "live, zanzibar, bootleg" : "live, acoustic, bootleg");
    }
    UnlockStore();
    for (int first = 0; first < RECORD_LIMIT; first += RECORDS_PER_BLOCK)
      ok = ok && RecordTable[first + RECORDS_PER_BLOCK - 1] == RecordTable[first] + (RECORDS_PER_BLOCK - 1);
    std::memset(SearchMask, 1, sizeof SearchMask);
    lstrcpyn(SearchString, kNeedle, sizeof SearchString);
    CaseSensitive = 0;
  }
  ~FullStore() { ClearStore(); }
  bool ok = false;
};

// The scan of one Find from the first record: each record through the record test until one
// matches.
void BM_FindMatchingOnlyTheLastRecord(benchmark::State& state) {
  FullStore store;
  if (!store.ok) {
    state.SkipWithError("the store could not be filled");
    return;
  }
  for (auto _ : state) {
    int found = -1;
    for (int i = 0; i < RecordCount; i++)
      if (RecordMatches(i)) {
        found = i;
        break;
      }
    benchmark::DoNotOptimize(found);
    if (found != RECORD_LIMIT - 1) state.SkipWithError("the search found the wrong record");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * RECORD_LIMIT * RECORD_SIZE);
}
BENCHMARK(BM_FindMatchingOnlyTheLastRecord)->Unit(benchmark::kMicrosecond);

// What the same bytes cost when nothing but the bytes is looked at: one memmem over the records,
// exact case, fields and their zeros alike.
void BM_MemmemOverTheSameBytes(benchmark::State& state) {
  FullStore store;
  if (!store.ok) {
    state.SkipWithError("the store could not be filled");
    return;
  }
  const char* needle = "zanzibar";
  for (auto _ : state) {
    const void* hit = nullptr;
    // The records lie in one block of 250 after another; each block is scanned whole.
    for (int first = 0; first < RecordCount && !hit; first += RECORDS_PER_BLOCK)
      hit = memmem(RecordTable[first], static_cast<size_t>(RECORDS_PER_BLOCK) * RECORD_SIZE, needle, 8);
    benchmark::DoNotOptimize(hit);
    if (!hit) state.SkipWithError("memmem found nothing");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * RECORD_LIMIT * RECORD_SIZE);
}
BENCHMARK(BM_MemmemOverTheSameBytes)->Unit(benchmark::kMicrosecond);

}  // namespace
