// The record list's painting and scrolling on the headless host: a full repaint of a 1000-record
// collection at 1024 x 768 beside one copy of the frame, a one-line scroll beside moving the rows'
// pixels, and Page Down through the whole collection; then the same repaint in a large bold font,
// the font applied after OK, and one face's size list.
#include "core/record_store.h"
#include "dialogs/font_dialog.h"
#include "host/headless_host.h"
#include "kernel/kernel_internal.h"
#include "listview/list_view.h"
#include "platform_runtime.h"
#include "resources/resources.h"
#include "shell/main_window.h"
#include "shell/settings.h"
#include "test_support.h"
#include "user/user_internal.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The list window full screen over a stand-in main window, with 1000 records and the index shown.
class ListBench {
 public:
  explicit ListBench(int records) {
    user::Initialize(&host_, 1024, 768);
    HINSTANCE instance = kernel::RegisterModule("SONAFILE", &SonafileResources);
    RegisterClasses(instance);
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "ListBenchMain";
    RegisterClass(&wc);
    MainWindow = CreateWindow("ListBenchMain", "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, 0, 0, instance, nullptr);
    ListWindow = CreateWindow("SonafileDisplayClass", "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, MainWindow,
                              static_cast<HMENU>(LIST_WINDOW_ID), instance, nullptr);
    ShowIndex = TRUE;
    InitStore(static_cast<DWORD>(records) * RECORD_SIZE);
    RecordCount = static_cast<WORD>(records);
    LockStore();
    for (int i = 0; i < records; i++) {
      MusicRecord* r = RecordTable[i];
      std::snprintf(r->Artist, sizeof r->Artist, "The Long Named Artist Number %d", i + 1);
      std::snprintf(r->Title, sizeof r->Title, "An Album Title That Is Quite Long %d", i);
      std::snprintf(r->Label, sizeof r->Label, "Record Label %d", i % 40);
      std::snprintf(r->Class, sizeof r->Class, "Jazz");
      std::snprintf(r->Format, sizeof r->Format, "Compact Disc");
      std::snprintf(r->SortName, sizeof r->SortName, "Artist %d", i);
      std::snprintf(r->Year, sizeof r->Year, "%d", 1950 + i % 70);
      std::snprintf(r->Keywords, sizeof r->Keywords, "live, remastered, %d", i);
    }
    MoveWindow(ListWindow, 0, 0, 1024, 768, TRUE);
    user::RunUntilIdle();
  }
  ~ListBench() {
    ClearStore();
    ListWindow = MainWindow = 0;
    platform::ResetPlatform();
  }
  ListBench(const ListBench&) = delete;
  ListBench& operator=(const ListBench&) = delete;

 private:
  testing_support::TempDir dir_;
  host::HeadlessHost host_;
};

void BM_ListFullRepaint(benchmark::State& state) {
  ListBench bench(1000);
  for (auto _ : state) {
    InvalidateRect(ListWindow, nullptr, TRUE);
    UpdateWindow(ListWindow);
  }
  state.counters["rows"] = PageRows;
}
BENCHMARK(BM_ListFullRepaint)->Unit(benchmark::kMillisecond);

// The yardstick of a full repaint: one copy of the whole frame.
void BM_FrameCopyBaseline(benchmark::State& state) {
  ListBench bench(0);
  const gfx::Surface& screen = user::Screen();
  std::vector<uint32_t> copy(static_cast<size_t>(screen.width()) * screen.height());
  for (auto _ : state) {
    std::memcpy(copy.data(), screen.data(), copy.size() * sizeof(uint32_t));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * copy.size() * sizeof(uint32_t)));
}
BENCHMARK(BM_FrameCopyBaseline)->Unit(benchmark::kMicrosecond);

// The yardstick of a one-line scroll: the record rows under the header moved up by one line, row
// by row in the frame, as the least a scroll has to do.
void BM_ListAreaMoveBaseline(benchmark::State& state) {
  ListBench bench(1000);
  gfx::Surface& screen = user::Screen();
  RECT client;
  GetClientRect(ListWindow, &client);
  POINT origin{0, 0};
  ClientToScreen(ListWindow, &origin);
  const int line = LineHeight, width = client.right;
  const int first = origin.y + line, last = origin.y + client.bottom;  // the rows area, screen rows
  for (auto _ : state) {
    for (int y = first; y + line < last; y++)
      std::memmove(screen.row(y) + origin.x, screen.row(y + line) + origin.x,
                   static_cast<size_t>(width) * sizeof(uint32_t));
    benchmark::ClobberMemory();
  }
  state.counters["rows"] = last - first - line;
}
BENCHMARK(BM_ListAreaMoveBaseline)->Unit(benchmark::kMicrosecond);

void BM_ListOneLineScroll(benchmark::State& state) {
  ListBench bench(1000);
  SendMessage(ListWindow, WM_VSCROLL, SB_THUMBPOSITION, MAKELPARAM(500, 0));
  bool down = true;
  for (auto _ : state) {
    SendMessage(ListWindow, WM_VSCROLL, down ? SB_LINEDOWN : SB_LINEUP, 0);
    down = !down;
  }
}
BENCHMARK(BM_ListOneLineScroll)->Unit(benchmark::kMicrosecond);

void BM_ListPageDownThroughCollection(benchmark::State& state) {
  ListBench bench(1000);
  int pages = 0;
  for (auto _ : state) {
    SendMessage(ListWindow, WM_VSCROLL, SB_TOP, 0);
    pages = 0;
    while (TopIndex < MaxTopIndex) {
      SendMessage(ListWindow, WM_VSCROLL, SB_PAGEDOWN, 0);
      pages++;
    }
  }
  state.counters["pages"] = pages;
}
BENCHMARK(BM_ListPageDownThroughCollection)->Unit(benchmark::kMillisecond);

// The list in the largest size of the first face, bold, as after OK in Select Font.
void UseLargeBoldFont() {
  SizeIndex = static_cast<short>(SizeTable.Count - 1);
  FontBold = 1;
  MeasureDisplayFont();
  SendMessage(ListWindow, WM_SIZE, SIZE_RESTORED, MAKELPARAM(ClientWidth, ClientHeight));
}

void BM_ListFullRepaintLargeBold(benchmark::State& state) {
  ListBench bench(1000);
  UseLargeBoldFont();
  for (auto _ : state) {
    InvalidateRect(ListWindow, nullptr, TRUE);
    UpdateWindow(ListWindow);
  }
  state.counters["rows"] = PageRows;
  SizeIndex = FontBold = 0;
}
BENCHMARK(BM_ListFullRepaintLargeBold)->Unit(benchmark::kMillisecond);

// What OK costs once the dialog has gone: measuring the font, the layout and the full repaint.
void BM_ApplyDisplayFont(benchmark::State& state) {
  ListBench bench(1000);
  bool large = false;
  for (auto _ : state) {
    large = !large;
    SizeIndex = static_cast<short>(large ? SizeTable.Count - 1 : 0);
    MeasureDisplayFont();
    SendMessage(ListWindow, WM_SIZE, SIZE_RESTORED, MAKELPARAM(ClientWidth, ClientHeight));
    InvalidateRect(ListWindow, nullptr, TRUE);
    UpdateWindow(ListWindow);
  }
  SizeIndex = 0;
}
BENCHMARK(BM_ApplyDisplayFont)->Unit(benchmark::kMillisecond);

// Choosing another face in Select Font: its sizes enumerated into the working table and listed.
void BM_FillSizeList(benchmark::State& state) {
  ListBench bench(0);
  HWND list = CreateWindow("listbox", "", WS_CHILD | WS_VISIBLE | LBS_NOTIFY, 0, 0, 80, 120, MainWindow, 0, 0, nullptr);
  HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  SIZETABLE table = SizeTable;
  int face = 0;
  for (auto _ : state) {
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    FillSizeList(list, ic, FaceTable.Face[face], &table);
    face = (face + 1) % FaceTable.Count;
  }
  state.counters["sizes"] = table.Count;
  DeleteDC(ic);
}
BENCHMARK(BM_FillSizeList)->Unit(benchmark::kMicrosecond);

}  // namespace
