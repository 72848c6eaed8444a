// The drawing layer's two hot paths: a list row's worth of text, and filling a whole screen.
#include "gdi/gdi_internal.h"
#include "win16.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

struct ScreenBitmap {
  HDC dc = CreateCompatibleDC(0);
  HBITMAP bitmap = CreateCompatibleBitmap(0, 1024, 768);
  HGDIOBJ old = SelectObject(dc, bitmap);
  ~ScreenBitmap() {
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
};

void BM_TextOutLine(benchmark::State& state) {
  ScreenBitmap screen;
  SelectObject(screen.dc, GetStockObject(static_cast<int>(state.range(0))));
  const char* line = "Pink Floyd          The Dark Side of the Moon     Harvest  ";
  int n = static_cast<int>(std::strlen(line));
  TextOut(screen.dc, 8, 8, line, n);  // the glyphs are rendered once, then cached
  for (auto _ : state) benchmark::DoNotOptimize(TextOut(screen.dc, 8, 100, line, n));
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TextOutLine)->Arg(SYSTEM_FONT)->Arg(ANSI_VAR_FONT);

// The same line where the clipping lets none of it through, as for the rows above and below a
// repainted strip of the list.
void BM_TextOutLineClippedOut(benchmark::State& state) {
  ScreenBitmap screen;
  SelectObject(screen.dc, GetStockObject(SYSTEM_FONT));
  const char* line = "Pink Floyd          The Dark Side of the Moon     Harvest  ";
  int n = static_cast<int>(std::strlen(line));
  TextOut(screen.dc, 8, 8, line, n);
  IntersectClipRect(screen.dc, 0, 700, 1024, 716);
  for (auto _ : state) benchmark::DoNotOptimize(TextOut(screen.dc, 8, 100, line, n));
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TextOutLineClippedOut);

void BM_FillRectScreen(benchmark::State& state) {
  ScreenBitmap screen;
  HBRUSH brush = CreateSolidBrush(RGB(192, 192, 192));
  RECT all{0, 0, 1024, 768};
  for (auto _ : state) benchmark::DoNotOptimize(FillRect(screen.dc, &all, brush));
  DeleteObject(brush);
  state.SetBytesProcessed(state.iterations() * 1024 * 768 * 4);
}
BENCHMARK(BM_FillRectScreen);

void BM_BitBltScreen(benchmark::State& state) {
  ScreenBitmap from, to;
  for (auto _ : state) benchmark::DoNotOptimize(BitBlt(to.dc, 0, 0, 1024, 768, from.dc, 0, 0, SRCCOPY));
  state.SetBytesProcessed(state.iterations() * 1024 * 768 * 4);
}
BENCHMARK(BM_BitBltScreen);

}  // namespace
