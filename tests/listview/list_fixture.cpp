#include "list_fixture.h"

#include "core/record_store.h"
#include "kernel/kernel_internal.h"
#include "listview/list_view.h"
#include "new_process.h"
#include "platform_runtime.h"
#include "resources/resources.h"
#include "shell/main_window.h"
#include "shell/settings.h"
#include "user/user_internal.h"

#include <cstdio>
#include <cstring>

namespace list_testing {

namespace {

// Lets the plain window procedure reach the running test; null outside SetUp and TearDown, which
// the procedure checks for.
ListFixture* current;

LRESULT StandInMainProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COMMAND && current) current->commands.push_back(wparam);
  return DefWindowProc(window, message, wparam, lparam);
}

}  // namespace

host::Event MouseEvent(host::EventType type, int x, int y) {
  host::Event e;
  e.type = type;
  e.x = x;
  e.y = y;
  e.button = 1;
  return e;
}

// The first step counts from the host's clock at the time of the call, later ones from the step
// before. At tick 1000, delays of 0 and 500 give 1000 and 1500. The last time is kept once the
// steps are used up, so a step added then still follows on from it.
void TimedInput::At(uint32_t delay_ms, host::Event e) {
  if (steps_.empty() && last_ == 0) last_ = host_.Ticks();
  last_ += delay_ms;
  steps_.push_back({last_, e});
}

void TimedInput::ProgramWaiting() {
  // Thrown at the wait after the last event, not when it is pushed, so the program has handled
  // that event before the run ends.
  if (steps_.empty()) throw ScriptDone{};
  const Step& next = steps_.front();
  const uint32_t now = host_.Ticks();
  // A timer due before the next event fires first, at its own time.
  if (auto wake = host_.WakeTime(); wake && *wake < next.at) {
    // With now 1000, a timer at 1050 and the next event at 1500, the clock moves 50 and no event
    // is delivered. An overdue timer advances by 0, as the unsigned subtraction would otherwise
    // wrap.
    host_.Advance(*wake > now ? *wake - now : 0);
    return;
  }
  if (next.at > now) host_.Advance(next.at - now);
  // Pushed before the pop, because next refers to the front element of the queue.
  host_.Push(next.event);
  steps_.pop_front();
}

void ListFixture::SetUp() {
  current = this;
  // Clears what an earlier test left in the program's globals, so it has to come before anything
  // is registered or created.
  testing_support::StartLikeANewProcess();
  ASSERT_TRUE(user::Initialize(&host, 1024, 768));
  instance = kernel::RegisterModule("SONAFILE", &SonafileResources);
  ASSERT_TRUE(RegisterClasses(instance));

  WNDCLASS wc{};
  wc.lpfnWndProc = StandInMainProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = "ListTestMain";
  ASSERT_TRUE(RegisterClass(&wc));
  // No frame: the stand-in's client area, and so the list's, starts at the screen's corner.
  parent = CreateWindow("ListTestMain", "List", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, 0, 0, instance, nullptr);
  ASSERT_TRUE(parent);
  MainWindow = parent;
  // Created with no size; a test gives it one through SizeWindow or SizeClient.
  list = CreateWindow("SonafileDisplayClass", "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent,
                      static_cast<HMENU>(LIST_WINDOW_ID), instance, nullptr);
  ASSERT_TRUE(list);
  ListWindow = list;
  // Works off the messages and painting that creation caused, so a test begins with an empty
  // queue.
  Idle();
}

void ListFixture::TearDown() {
  // Also the colour scheme a test may have changed.
  testing_support::StartLikeANewProcess();
  current = nullptr;
}

// Record index i carries the number i + 1 in its texts, so index 999 reads "Artist 1000". Only the
// store changes: the list's ranges and positions stay as they were until the next layout. A failed
// ASSERT leaves this function but does not stop the calling test.
void ListFixture::FillStore(int count) {
  ClearStore();
  if (count == 0) return;
  ASSERT_TRUE(InitStore(static_cast<DWORD>(count) * RECORD_SIZE));
  RecordCount = static_cast<WORD>(count);
  // The table is used only after locking, and the store is still locked on return, so a test can
  // write to a record directly.
  ASSERT_TRUE(LockStore());
  for (int i = 0; i < count; i++) {
    MusicRecord* r = RecordTable[i];
    std::snprintf(r->Artist, sizeof r->Artist, "Artist %d", i + 1);
    std::snprintf(r->Title, sizeof r->Title, "Title %d", i + 1);
    std::snprintf(r->Label, sizeof r->Label, "Label %d", i + 1);
    std::snprintf(r->Class, sizeof r->Class, "Class %d", i % 7);
    std::snprintf(r->Format, sizeof r->Format, "CD");
    std::snprintf(r->SortName, sizeof r->SortName, "Sort %d", i + 1);
    std::snprintf(r->Year, sizeof r->Year, "%d", 1960 + i % 60);
    std::snprintf(r->Keywords, sizeof r->Keywords, "Keywords %d", i + 1);
  }
}

void ListFixture::SizeWindow(int width, int height) {
  MoveWindow(list, 0, 0, width, height, TRUE);
  Idle();
}

void ListFixture::SizeClient(int width, int height) {
  // The bars take their room from the window: size it for the bars it shows and lay the list out
  // for that client area, as the program's re-layout does; again when that brought a bar or took
  // one away.
  for (int round = 0; round < 6; round++) {
    // Read again in every round, since the layout in the previous one may have shown or hidden a
    // bar. With bars 16 pixels thick, a 640 x 200 request that brings up both makes the next round
    // size the window to 656 x 216.
    const LONG style = GetWindowLong(list, GWL_STYLE);
    const int w = width + ((style & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0);
    const int h = height + ((style & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0);
    MoveWindow(list, 0, 0, w, h, TRUE);
    // Sent with the wanted client size, because the size the move itself reports can still be off
    // by a bar that is about to come or go.
    SendMessage(list, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
    RECT c;
    GetClientRect(list, &c);
    if (c.right == width && c.bottom == height) break;
  }
  Idle();
}

void ListFixture::Push(host::Event e) { host.Push(e); }

void ListFixture::Later(uint32_t ms) { host.Advance(ms); }

void ListFixture::Idle() { user::RunUntilIdle(); }

void ListFixture::Press(int x, int y) {
  // The cursor is brought to the point first, so the press is not also a jump from elsewhere.
  Push(MouseEvent(host::EventType::MouseMove, x, y));
  Push(MouseEvent(host::EventType::ButtonDown, x, y));
  Idle();
}

void ListFixture::Release(int x, int y) {
  Push(MouseEvent(host::EventType::ButtonUp, x, y));
  Idle();
}

void ListFixture::Move(int x, int y) {
  Push(MouseEvent(host::EventType::MouseMove, x, y));
  Idle();
}

void ListFixture::Click(int x, int y) {
  // Longer than the double-click time, so this press cannot pair with one from an earlier call.
  Later(2 * GetDoubleClickTime());
  Press(x, y);
  Later(10);
  Release(x, y);
}

void ListFixture::DoubleClick(int x, int y) {
  Later(2 * GetDoubleClickTime());
  Press(x, y);
  Later(10);
  Release(x, y);
  // The second press comes 10 + 40 = 50 ms after the first, at the same point, which makes the two
  // a double-click.
  Later(40);
  Press(x, y);
  Later(10);
  Release(x, y);
}

// Positive notches scroll towards the top of the list, negative ones towards its end.
void ListFixture::Wheel(int x, int y, int notches) {
  Push(MouseEvent(host::EventType::MouseMove, x, y));
  host::Event e = MouseEvent(host::EventType::Wheel, x, y);
  e.wheel = notches;
  Push(e);
  Idle();
}

int ListFixture::DispatchSome(int limit) {
  int n = 0;
  MSG msg;
  // The limit is tested before a message is fetched, so none is taken off the queue and lost.
  while (n < limit && user::NextMessage(msg, false)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    n++;
  }
  return n;
}

// The wait inside NextMessage calls the controller, which supplies events or throws ScriptDone to
// break out of the loop. With a limit of 1000, a thousand messages are dispatched and the next one
// ends the run with false.
bool ListFixture::RunTimed(TimedInput& input, int limit) {
  host.SetController(&input);
  bool waited = true;
  try {
    MSG msg;
    for (int n = 0; user::NextMessage(msg, true); n++) {
      if (n == limit) {
        waited = false;
        break;
      }
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  } catch (const ScriptDone&) {
  }
  // The script belongs to the caller, so the host must not keep a pointer to it after the run.
  host.SetController(nullptr);
  return waited;
}

POINT ListFixture::RowPoint(int row, int x) const {
  // A third of the way down still hits a row of which only the upper half shows. With 16-pixel
  // lines, row 13 gives 208 + 5 = 213, inside a client area 216 high.
  POINT p{x, row * LineHeight + LineHeight / 3};
  ClientToScreen(list, &p);
  return p;
}

uint32_t ListFixture::Pixel(int x, int y) const { return user::Screen().get(x, y); }

// Right and bottom are exclusive. Columns are scanned from left to right and each is left at its
// first ink pixel, so the last hit is the rightmost column.
std::pair<int, int> InkColumns(int left, int top, int right, int bottom, uint32_t paper) {
  int first = -1, last = -1;
  const gfx::Surface& screen = user::Screen();
  for (int x = left; x < right; x++)
    for (int y = top; y < bottom; y++)
      if (screen.get(x, y) != paper) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return {first, last};
}

// A COLORREF keeps red in its low byte while a screen pixel has it in the high one, so yellow
// changes from 0x00FFFF to 0xFFFF00.
uint32_t SysPixel(int index) { return gfx::PixelFromColorref(GetSysColor(index)); }

}  // namespace list_testing
