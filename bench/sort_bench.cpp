// Sorting a full database (1000 records) on three keys, Artist ascending, Year descending and
// Title ascending, in four starting orders; beside it std::sort of the same records with the same
// comparison, as a baseline of what the comparisons and moves cost in a general-purpose sort.
#include "core/record_store.h"
#include "core/sort_engine.h"
#include "platform_runtime.h"
#include "shell/message_box.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

enum Order { kRandom, kSorted, kReversed, kAllEqual };

// Each sort runs over every starting order.
void EveryOrder(benchmark::internal::Benchmark* b) {
  b->ArgName("order");
  for (int order : {kRandom, kSorted, kReversed, kAllEqual}) b->Arg(order);
}

// A collection as it might be: a few hundred artists, several albums each, years as text.
std::vector<MusicRecord> Collection(Order order) {
  std::mt19937 random(1991);
  std::vector<MusicRecord> records(RECORD_LIMIT);
  for (MusicRecord& r : records) {
    std::memset(&r, 0, sizeof r);
    if (order == kAllEqual) {
      lstrcpy(r.Artist, "Stone Orchard");
      lstrcpy(r.Title, "Under the Viaduct");
      lstrcpy(r.Year, "1994");
      continue;
    }
    std::string artist = "Artist " + std::to_string(random() % 300);
    std::string title = "Title " + std::to_string(random() % 5000);
    std::string year = std::to_string(1950 + random() % 70);
    lstrcpyn(r.Artist, artist.c_str(), sizeof r.Artist);
    lstrcpyn(r.Title, title.c_str(), sizeof r.Title);
    lstrcpyn(r.Year, year.c_str(), sizeof r.Year);
  }
  auto before = [](const MusicRecord& a, const MusicRecord& b) { return RecordGoesBefore(&a, &b) != 0; };
  if (order == kSorted) std::sort(records.begin(), records.end(), before);
  if (order == kReversed) std::sort(records.begin(), records.end(), [&](auto& a, auto& b) { return before(b, a); });
  return records;
}

void ThreeKeys() { SortSpec = {{{0, 0}, {6, 1}, {1, 0}}, 0}; }

int SwallowMessage(HWND, LPCSTR, LPCSTR) { return 1; }

void BM_SortRecords(benchmark::State& state) {
  platform::ResetPlatform();
  MessageHook = SwallowMessage;
  ThreeKeys();
  Order order = static_cast<Order>(state.range(0));
  std::vector<MusicRecord> start = Collection(order);
  ClearStore();
  InitStore(RECORD_LIMIT * RECORD_SIZE);
  RecordCount = RECORD_LIMIT;
  for (auto _ : state) {
    state.PauseTiming();
    LockStore();
    for (int i = 0; i < RECORD_LIMIT; i++) std::memcpy(RecordTable[i], &start[i], RECORD_SIZE);
    UnlockStore();
    state.ResumeTiming();
    SortRecords();
  }
  ClearStore();
  MessageHook = nullptr;
}
BENCHMARK(BM_SortRecords)->Apply(EveryOrder)->Unit(benchmark::kMillisecond);

void BM_StdSortSameComparison(benchmark::State& state) {
  ThreeKeys();
  std::vector<MusicRecord> start = Collection(static_cast<Order>(state.range(0)));
  std::vector<MusicRecord> records;
  for (auto _ : state) {
    state.PauseTiming();
    records = start;
    state.ResumeTiming();
    std::sort(records.begin(), records.end(),
              [](const MusicRecord& a, const MusicRecord& b) { return RecordGoesBefore(&a, &b) != 0; });
    benchmark::DoNotOptimize(records.data());
  }
}
BENCHMARK(BM_StdSortSameComparison)->Apply(EveryOrder)->Unit(benchmark::kMillisecond);

}  // namespace
